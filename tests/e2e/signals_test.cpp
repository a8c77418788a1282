// Every signal that ends PAGLET leaves the terminal as it found it and
// takes the printer and speech commands with it, whatever PAGLET was doing.

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/tmux.h"

namespace paglet::test {
namespace {

struct FatalSignal {
  const char* name;
  int number;
};

// Raw mode is no protection: each of these is sent from outside.
const FatalSignal kFatalSignals[] = {{"TERM", SIGTERM}, {"HUP", SIGHUP},        {"INT", SIGINT},
                                     {"QUIT", SIGQUIT}, {"USR1", SIGUSR1},      {"USR2", SIGUSR2},
                                     {"ALRM", SIGALRM}, {"VTALRM", SIGVTALRM},  {"PROF", SIGPROF},
                                     {"XCPU", SIGXCPU}, {"XFSZ", SIGXFSZ},      {"PIPE", SIGPIPE},
                                     {"SEGV", SIGSEGV}, {"RTMIN", SIGRTMIN + 1}};

// What PAGLET is busy with when the signal comes.
enum class Busy { Paging, Scanning, Printing };

std::string Lines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "Line " + std::to_string(i) + "\n";
  return text;
}

std::vector<int> Pids(const TempDir& dir, std::string_view name) {
  std::istringstream in(dir.Read(name));
  std::vector<int> pids;
  for (int pid = 0; in >> pid;) pids.push_back(pid);
  return pids;
}

// A zombie has ended: it only waits for init to collect it.
bool Running(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return !stat.empty() && stat.substr(stat.rfind(')') + 2, 1) != "Z";
}

// Gives the clock ticks of processor time the process has used.
long CpuTicks(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (stat.empty()) return -1;
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  for (int i = 3; i < 14; ++i) fields >> field;  // Fields 3 to 13 come before utime, field 14.
  long user = 0;
  long system = 0;
  fields >> user >> system;
  return user + system;
}

class Signals : public testing::TestWithParam<Busy> {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(PAGLET_BINARY)) GTEST_SKIP() << "paglet is not built";
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  }
};

TEST_P(Signals, EveryFatalSignalRestoresTheTerminalAndEndsTheCommands) {
  for (const FatalSignal& signal : kFatalSignals) {
    SCOPED_TRACE(signal.name);
    TempDir dir;
    dir.Write("notes.txt", Lines(500));
    // A sparse terabyte holds nothing but zeros, and the scan is still going
    // when the signal comes.
    std::filesystem::resize_file(dir.Write("huge.txt", ""), std::uintmax_t{1} << 40);
    const std::string folder = ShellQuote(dir.path().string());
    const std::string file = GetParam() == Busy::Scanning ? "huge.txt" : "notes.txt";
    // These stand-ins stay after the end of their input, as a speaker does
    // until it has said everything and a stuck printer does for ever.
    TmuxSession tmux(
        "ulimit -c 0; cd " + folder + "; sh -c 'echo $$ > pid; exec \"$0\" " + file + "' " +
            ShellQuote(PAGLET_BINARY) + "; stty -a; echo PAGLET-GONE; exec sleep 60",
        TmuxOptions{80,
                    25,
                    {"PAGLET_SPEECH=echo $$ >> speech; cat > /dev/null; exec sleep 100",
                     "PAGLET_LPT1=|echo $$ >> printer; exec sleep 100"}});
    ASSERT_TRUE(tmux.WaitForRow(25, " Page: 1")) << tmux.Screen();
    ASSERT_TRUE(Eventually([&] { return !Pids(dir, "pid").empty(); }));
    const int pid = Pids(dir, "pid").front();
    switch (GetParam()) {
      case Busy::Paging:
        tmux.SendKey("NPage");
        ASSERT_TRUE(tmux.WaitForRow(25, " Page: 2")) << tmux.Screen();
        break;
      case Busy::Scanning: {
        const long before = CpuTicks(pid);
        tmux.SendKey("C-NPage");
        ASSERT_TRUE(Eventually([&] { return CpuTicks(pid) > before + 10; }));
        break;
      }
      case Busy::Printing:
        tmux.SendKey("p");
        ASSERT_TRUE(Eventually([&] { return !Pids(dir, "printer").empty(); }));
        break;
    }
    kill(pid, signal.number);
    ASSERT_TRUE(tmux.WaitForText("PAGLET-GONE")) << tmux.Screen();
    EXPECT_EQ(CookedModesMissing(tmux.Screen()), std::vector<std::string>{}) << tmux.Screen();
    EXPECT_FALSE(tmux.alternateScreen());
    EXPECT_TRUE(tmux.cursor().visible);
    const std::vector<int> speech = Pids(dir, "speech");
    EXPECT_FALSE(speech.empty());
    std::vector<int> children = Pids(dir, "printer");
    children.insert(children.end(), speech.begin(), speech.end());
    for (const int child : children) {
      EXPECT_TRUE(Eventually([child] { return !Running(child); }))
          << "process " << child << " outlived PAGLET";
      if (Running(child)) kill(child, SIGKILL);
    }
  }
}

// As under nohup, what the user had ignored stays ignored.
TEST_F(Signals, ASignalIgnoredAtStartStaysIgnored) {
  TempDir dir;
  dir.Write("notes.txt", Lines(500));
  TmuxSession tmux("cd " + ShellQuote(dir.path().string()) +
                   "; trap '' USR1 ALRM; sh -c 'echo $$ > pid; exec \"$0\" notes.txt' " +
                   ShellQuote(PAGLET_BINARY) + "; echo PAGLET-GONE; exec sleep 60");
  ASSERT_TRUE(tmux.WaitForRow(25, " Page: 1")) << tmux.Screen();
  ASSERT_TRUE(Eventually([&] { return !Pids(dir, "pid").empty(); }));
  const int pid = Pids(dir, "pid").front();
  kill(pid, SIGUSR1);
  kill(pid, SIGALRM);
  tmux.SendKey("NPage");
  EXPECT_TRUE(tmux.WaitForRow(25, " Page: 2")) << tmux.Screen();
  EXPECT_TRUE(Running(pid));
  EXPECT_EQ(tmux.Screen().find("PAGLET-GONE"), std::string::npos) << tmux.Screen();
}

// The editor and the command shell have the terminal in PAGLET's own
// process group; a fatal signal to PAGLET ends them and what they started
// (the editor a grandchild behind sh, the shell's job in a group of its
// own), and the terminal is left as it was found. Ctrl+C and Ctrl+\ are
// the child's meanwhile, so they are not among the signals.
TEST_F(Signals, AFatalSignalWhileTheEditorOrShellRunsEndsThemToo) {
  const FatalSignal signals[] = {{"TERM", SIGTERM}, {"HUP", SIGHUP}, {"USR1", SIGUSR1}};
  for (const bool shell : {false, true}) {
    for (const FatalSignal& signal : signals) {
      SCOPED_TRACE(std::string(shell ? "shell, " : "editor, ") + signal.name);
      TempDir dir;
      dir.Write("notes.txt", Lines(50));
      // It stands in for an editor, or a command the shell runs, and stays.
      dir.Write("child.sh", "echo $$ >> children; exec sleep 100\n");
      const std::string folder = ShellQuote(dir.path().string());
      TmuxSession tmux("ulimit -c 0; cd " + folder + "; sh -c 'echo $$ > pid; exec \"$0\" " +
                           "notes.txt \"/sh child.sh\"' " + ShellQuote(PAGLET_BINARY) +
                           "; stty -a; echo PAGLET-GONE; exec sleep 60",
                       TmuxOptions{80, 25, {"SHELL=/bin/bash", "HOME=" + dir.path().string()}});
      ASSERT_TRUE(tmux.WaitForRow(25, " Page: 1")) << tmux.Screen();
      ASSERT_TRUE(Eventually([&] { return !Pids(dir, "pid").empty(); }));
      const int pid = Pids(dir, "pid").front();
      std::size_t expected = 1;
      if (shell) {
        tmux.SendText("os");
        ASSERT_TRUE(tmux.WaitForText("to return to PAGLET")) << tmux.Screen();
        tmux.SendText("echo $$ >> children; sh child.sh");
        tmux.SendKey("Enter");
        expected = 2;
      } else {
        tmux.SendText("e");
      }
      ASSERT_TRUE(Eventually([&] { return Pids(dir, "children").size() == expected; }))
          << tmux.Screen();
      kill(pid, signal.number);
      ASSERT_TRUE(tmux.WaitForText("PAGLET-GONE")) << tmux.Screen();
      EXPECT_EQ(CookedModesMissing(tmux.Screen()), std::vector<std::string>{}) << tmux.Screen();
      for (const int child : Pids(dir, "children")) {
        EXPECT_TRUE(Eventually([child] { return !Running(child); }))
            << "process " << child << " outlived PAGLET";
        if (Running(child)) kill(child, SIGKILL);
      }
      EXPECT_EQ(dir.Read("notes.txt"), Lines(50));
    }
  }
}

std::string BusyName(const testing::TestParamInfo<Busy>& busy) {
  constexpr const char* kNames[] = {"Paging", "Scanning", "Printing"};
  return kNames[static_cast<int>(busy.param)];
}

INSTANTIATE_TEST_SUITE_P(While, Signals,
                         testing::Values(Busy::Paging, Busy::Scanning, Busy::Printing), BusyName);

}  // namespace
}  // namespace paglet::test
