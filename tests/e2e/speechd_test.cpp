// PAGLET speaking through a real speech-dispatcher, started by the test as
// a daemon of its own with no sound card, whose log shows what it received
// and what became of each message.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_dir.h"
#include "support/tmux.h"

namespace paglet::test {
namespace {

// One absolute path serves both the access check and the start command, so a daemon installed
// elsewhere in PATH leads to a skip.
constexpr const char* kDaemon = "/usr/bin/speech-dispatcher";

// The search resumes one character past the last hit, so overlapping matches count too: "aa"
// occurs twice in "aaa".
std::size_t Count(const std::string& text, std::string_view what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++count;
  return count;
}

// The daemon's runtime directory, configuration and home all lie under `dir`, so it shares no
// socket, log or settings with a daemon the user may be running. SetUp starts it and TearDown ends
// it around each test.
class SpeechDispatcher : public testing::Test {
 protected:
  // The order matters: directories and configuration must be complete before the daemon starts,
  // since it reads them then. A skip returns early, yet gtest still calls TearDown, which must
  // therefore cope with a daemon that was never started.
  void SetUp() override {
    if (!std::filesystem::exists(PAGLET_BINARY)) GTEST_SKIP() << "paglet is not built";
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    if (access(kDaemon, X_OK) != 0) GTEST_SKIP() << "speech-dispatcher is not installed";
    // The daemon runs headless: the libao output with its null driver
    // reports the end of every message as if it had been played.
    std::filesystem::create_directory(Runtime());
    // create_directory leaves the mode to the umask, but an XDG runtime directory must be open to
    // its owner alone.
    chmod(Runtime().c_str(), 0700);
    std::filesystem::copy("/etc/speech-dispatcher", Conf(),
                          std::filesystem::copy_options::recursive);
    // The leading newline keeps the setting on its own line even if the copied file lacks a final
    // one. The unnamed stream closes at the end of the statement, so the text is on disk before
    // the daemon starts.
    std::ofstream(Conf() / "speechd.conf", std::ios::app) << "\nAudioOutputMethod \"libao\"\n";
    dir.Write("home/.libao", "default_driver=null\n");
    const std::string start = Environment() + " " + kDaemon + " --spawn -C " +
                              ShellQuote(Conf().string()) + " -l 5 >/dev/null 2>&1";
    ASSERT_EQ(std::system(start.c_str()), 0);
    // A zero exit status does not show that the socket is there yet, and PAGLET must not look for
    // it too early.
    ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(Socket()); }));
    dir.Write("notes.txt", "Alpha\nBravo\nCharlie\n");
  }

  void TearDown() override {
    std::ifstream pidFile(Runtime() / "speech-dispatcher/pid/speech-dispatcher.pid");
    pid_t pid = 0;
    // The pid must be positive: kill() takes 0 for the caller's own process group and a negative
    // number for other groups.
    if (pidFile >> pid && pid > 0) kill(pid, SIGTERM);
  }

  std::filesystem::path Runtime() const { return dir.path() / "run"; }
  std::filesystem::path Conf() const { return dir.path() / "conf"; }
  std::filesystem::path Socket() const { return Runtime() / "speech-dispatcher/speechd.sock"; }
  std::string Log() const { return dir.Read("run/speech-dispatcher/log/speech-dispatcher.log"); }
  // This is shell text for std::system, hence the quoting. Start hands over the same two
  // directories unquoted in the session's options, and both must agree or PAGLET would look for
  // the socket elsewhere.
  std::string Environment() const {
    return "XDG_RUNTIME_DIR=" + ShellQuote(Runtime().string()) +
           " HOME=" + ShellQuote((dir.path() / "home").string());
  }

  // Errors go to a file so that a test can tell them from the screen, and the final sleep keeps
  // the pane open to be read after PAGLET has ended.
  std::unique_ptr<TmuxSession> Start() const {
    return std::make_unique<TmuxSession>(
        "cd " + ShellQuote(dir.path().string()) + "; " + ShellQuote(PAGLET_BINARY) +
            " notes.txt 2>stderr; echo PAGLET-GONE; exec sleep 60",
        TmuxOptions{80,
                    25,
                    {"PAGLET_SPEECH=speechd", "XDG_RUNTIME_DIR=" + Runtime().string(),
                     "HOME=" + (dir.path() / "home").string()}});
  }

  TempDir dir;
};

TEST_F(SpeechDispatcher, EveryUtteranceOfAPageEndsAndOnlyAKeyCancels) {
  auto tmux = Start();
  ASSERT_TRUE(tmux->WaitForRow(25, " Page: 1")) << tmux->Screen();
  const std::string last = "Queueing message |<End of File>|";
  ASSERT_TRUE(Eventually([&] { return Log().find(last) != std::string::npos; })) << Log();
  // Each is queued in order and said to its end, and none is cancelled.
  std::size_t queued = 0;
  // Both counts come from one reading of the log, so a message queued between two readings cannot
  // upset the comparison.
  ASSERT_TRUE(Eventually(
      [&] {
        const std::string log = Log();
        queued = Count(log, "Queueing message");
        return Count(log, "got END from queue") == queued;
      },
      std::chrono::seconds(10)))
      << Log();
  const std::string log = Log();
  std::size_t at = 0;
  for (const char* text :
       {"|File:  notes.txt|", "|Alpha|", "|Bravo|", "|Charlie|", "|<End of File>|"}) {
    // Each search starts at the previous hit, so a text queued too early is not found. After a
    // miss `at` is npos, and the later texts fail as well.
    at = log.find(std::string("Queueing message ") + text, at);
    EXPECT_NE(at, std::string::npos) << text << " not queued in order";
  }
  // Five of the six messages are checked by text above; the sixth is only counted.
  EXPECT_EQ(queued, 6U) << log;
  EXPECT_EQ(Count(log, "CANCEL"), 0U) << log;

  // The key line, said item by item, and a key: a CANCEL, then what follows.
  tmux->SendKey("?");
  ASSERT_TRUE(Eventually([&] { return Log().find("|question mark|") != std::string::npos; }))
      << Log();
  tmux->SendKey("Escape");
  // The title is looked for only after the first CANCEL, which proves the order of the two.
  ASSERT_TRUE(Eventually([&] {
    const std::string now = Log();
    const std::size_t cancel = now.find("CANCEL SELF");
    return cancel != std::string::npos &&
           now.find("Queueing message |PAGLET - Version 2.72|", cancel) != std::string::npos;
  })) << Log();
  tmux->SendKey("Escape");
  ASSERT_TRUE(tmux->WaitForText("PAGLET-GONE")) << tmux->Screen();
  EXPECT_EQ(dir.Read("stderr"), "");
}

// It stands outside the fixture because no daemon may run here, and so it repeats the skip checks.
TEST(SpeechDispatcherOutOfReach, EspeakNgSpeaksInsteadAndTheReasonComesAtTheEnd) {
  if (!std::filesystem::exists(PAGLET_BINARY)) GTEST_SKIP() << "paglet is not built";
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  dir.Write("notes.txt", "Alpha\nBravo\n");
  // A stand-in for espeak-ng that writes down what it would say.
  const std::filesystem::path standIn = dir.Write("bin/espeak-ng", "#!/bin/sh\ncat >> spoken\n");
  // The shell script can be run by name through PATH only with execute permission.
  std::filesystem::permissions(standIn, std::filesystem::perms::owner_all);
  std::filesystem::create_directory(dir.path() / "run");
  chmod((dir.path() / "run").c_str(), 0700);
  TmuxSession tmux(
      "cd " + ShellQuote(dir.path().string()) + "; " + ShellQuote(PAGLET_BINARY) +
          " notes.txt 2>stderr; echo PAGLET-GONE; exec sleep 60",
      TmuxOptions{80,
                  25,
                  {"PAGLET_SPEECH=speechd", "XDG_RUNTIME_DIR=" + (dir.path() / "run").string(),
                   "HOME=" + (dir.path() / "run").string(),
                   // No daemon is there, and none may be started for another.
                   "SPEECHD_ADDRESS=unix_socket:" + (dir.path() / "run/none.sock").string(),
                   "PATH=" + (dir.path() / "bin").string() + ":/usr/bin:/bin",
                   // What the client library leaks is its own (a sanitizer build).
                   "LSAN_OPTIONS=suppressions=" PAGLET_SOURCE_DIR
                   "/tools/lsan.supp:print_suppressions=0"}});
  ASSERT_TRUE(tmux.WaitForRow(25, " Page: 1")) << tmux.Screen();
  ASSERT_TRUE(Eventually([&] { return dir.Read("spoken").find("Bravo\n") != std::string::npos; }))
      << dir.Read("spoken");
  EXPECT_EQ(dir.Read("stderr"), "") << "the reason comes at the end";
  // The first Escape goes back to the pathname prompt, and the second ends PAGLET.
  tmux.SendKey("Escape");
  ASSERT_TRUE(tmux.WaitForText("Enter pathname")) << tmux.Screen();
  tmux.SendKey("Escape");
  ASSERT_TRUE(tmux.WaitForText("PAGLET-GONE")) << tmux.Screen();
  const std::string reason = dir.Read("stderr");
  EXPECT_TRUE(reason.starts_with("paglet: speech-dispatcher could not be reached")) << reason;
  // Only the start and end of the line are fixed; the text between them may vary, but the newline
  // count holds it all to one line.
  EXPECT_TRUE(reason.ends_with("; spoke through espeak-ng instead\n")) << reason;
  EXPECT_EQ(Count(reason, "\n"), 1U) << reason;
}

}  // namespace
}  // namespace paglet::test
