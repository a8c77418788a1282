/*
 * Runs real shell commands through SpeechCommand and judges it by what they leave in a temporary
 * directory: the lines they received or their process ids. Say hands utterances over, Cancel cuts
 * off what is queued or being spoken, and on() tells whether the channel still works. The
 * constructor's second argument is called with a descriptor when the speaker is behind, and its
 * result says whether there is room or the wait is given up. Because the commands run beside the
 * test, results are polled for until a deadline.
 */
#include "terminal/speech.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>

#include "support/temp_dir.h"

namespace paglet {
namespace {

using namespace std::chrono_literals;

void Say(SpeechCommand& speech, std::string_view text) {
  speech.Say(Utterance{Utterance::Kind::Words, std::string(text)});
}

// Waits until the file holds `expected` or two seconds have passed.
std::string WaitForContent(const test::TempDir& dir, std::string_view name,
                           std::string_view expected) {
  // The file is read before the clock is checked, so it is looked at at least once, and after a
  // timeout the caller's check can print what was there.
  std::string content;
  const auto deadline = std::chrono::steady_clock::now() + 2s;
  do {
    content = dir.Read(name);
    if (content == expected) break;
    std::this_thread::sleep_for(10ms);
  } while (std::chrono::steady_clock::now() < deadline);
  return content;
}

TEST(Speech, EachUtteranceIsOneLineAndACharacterBlankIsSaidAsAWord) {
  test::TempDir dir;
  const std::string out = (dir.path() / "spoken").string();
  {
    SpeechCommand speech("cat > '" + out + "'", nullptr);
    ASSERT_TRUE(speech.on());
    Say(speech, "caf\xc3\xa9 \xe2\x82\xac");
    speech.Say(Utterance{Utterance::Kind::Character, "a"});
    speech.Say(Utterance{Utterance::Kind::Character, " "});
  }
  const std::string expected = "caf\xc3\xa9 \xe2\x82\xac\na\nspace\n";
  EXPECT_EQ(WaitForContent(dir, "spoken", expected), expected);
}

TEST(Speech, ACommandThatEndsTurnsTheChannelOffWithoutHarm) {
  SpeechCommand speech("exit 0", nullptr);
  ASSERT_TRUE(speech.on());
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  // A write may still land in the pipe before the shell has exited, so the test goes on speaking
  // until on() turns false.
  while (speech.on() && std::chrono::steady_clock::now() < deadline) {
    Say(speech, "hello");
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_FALSE(speech.on());  // The process is still here: no SIGPIPE ended it.
  Say(speech, "after");
}

TEST(Speech, ASpeakerThatFallsBehindIsWaitedForAndLosesNothing) {
  test::TempDir dir;
  const std::string out = (dir.path() / "spoken").string();
  std::string expected;
  int waits = 0;
  {
    // Reads slowly, so that the pipe fills many times over.
    SpeechCommand speech("sleep 0.2; cat > '" + out + "'", [&waits](int fd) {
      ++waits;
      pollfd room{fd, POLLOUT, 0};
      return poll(&room, 1, 5000) == 1;
    });
    // The 4000 lines of 68 to 71 bytes come to about 283 kB, against the 64 KiB a Linux pipe holds
    // by default.
    for (int i = 0; i < 4000; ++i) {
      const std::string line = "Line " + std::to_string(i) + " " + std::string(60, 'x');
      Say(speech, line);
      expected += line + "\n";
    }
  }
  EXPECT_GT(waits, 0);
  EXPECT_EQ(WaitForContent(dir, "spoken", expected), expected);
}

TEST(Speech, AKeyWhileTheSpeakerIsBehindEndsTheWaitAndTheCommandAtExit) {
  test::TempDir dir;
  const std::string pidFile = (dir.path() / "pid").string();
  {
    // The callback is built before the object it cancels, so it reaches it through a pointer set
    // afterwards.
    SpeechCommand* self = nullptr;
    // The key comes during the wait, and cancels the speaker as the
    // listener would.
    SpeechCommand speech("echo $$ > '" + pidFile + "'; exec sleep 30", [&self](int) {
      self->Cancel();
      return false;
    });
    self = &speech;
    ASSERT_TRUE(speech.on());
    for (int i = 0; i < 2000; ++i) Say(speech, std::string(79, 'x'));
    EXPECT_TRUE(speech.on());
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    while (dir.Read("pid").empty() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(5ms);
    }
  }
  // exec keeps the shell's process id for sleep, so the file names the process to look for. Signal
  // 0 delivers nothing and fails once the process is gone and collected.
  const pid_t pid = std::stoi(dir.Read("pid"));
  EXPECT_NE(kill(pid, 0), 0) << "the command outlived PAGLET";
}

// A speaker that takes its time over each line, as a synthesizer does.
std::string SlowSpeaker(const std::string& out) {
  // The sleep precedes the write, so a line cut off in mid-speech leaves no trace in the file.
  return "while IFS= read -r line; do sleep 0.3; printf '%s\\n' \"$line\" >> '" + out + "'; done";
}

TEST(Speech, AKeyPressSilencesWhatIsQueuedAndBeingSpokenAndRepeatsNothing) {
  test::TempDir dir;
  const std::string out = (dir.path() / "spoken").string();
  {
    SpeechCommand speech(SlowSpeaker(out), nullptr);
    for (const char* line : {"one", "two", "three", "four"}) Say(speech, line);
    ASSERT_EQ(WaitForContent(dir, "spoken", "one\n"), "one\n");
    speech.Cancel();  // While "two" is spoken the rest is queued.
    Say(speech, "six");
    EXPECT_EQ(WaitForContent(dir, "spoken", "one\nsix\n"), "one\nsix\n");
    EXPECT_TRUE(speech.on());
  }
  std::this_thread::sleep_for(400ms);  // That is time enough for a survivor to speak.
  EXPECT_EQ(dir.Read("spoken"), "one\nsix\n");
}

// A zombie has ended; it waits only to be collected.
bool Running(pid_t pid) {
  // In a stat line such as "42 (sleep) S" the state stands two characters after the last closing
  // parenthesis; searching from the end copes with a name that holds parentheses itself.
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return !stat.empty() && stat.substr(stat.rfind(')') + 2, 1) != "Z";
}

TEST(Speech, ASilencedCommandThatWillNotStopIsKilledAfterItsGoodbye) {
  test::TempDir dir;
  const std::string pids = (dir.path() / "pids").string();
  // The ignored SIGTERM is inherited by cat and sleep. When its input closes cat ends, and the
  // sleep then keeps the shell alive.
  SpeechCommand speech("echo $$ >> '" + pids + "'; trap '' TERM; cat > /dev/null; sleep 30",
                       nullptr);
  Say(speech, "one");
  const auto deadline = std::chrono::steady_clock::now() + 2s;
  while (dir.Read("pids").empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(5ms);
  }
  const pid_t first = std::stoi(dir.Read("pids"));
  speech.Cancel();
  std::this_thread::sleep_for(400ms);
  EXPECT_TRUE(Running(first));  // SIGTERM is not enough.
  Say(speech, "two");           // This starts the command again and kills the first.
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(Running(first));
}

TEST(Speech, NoCommandMeansNoChannel) {
  SpeechCommand speech("  ", nullptr);
  EXPECT_FALSE(speech.on());
  Say(speech, "ignored");
}

}  // namespace
}  // namespace paglet
