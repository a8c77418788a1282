#include "terminal/speech.h"

#include <gtest/gtest.h>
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

// Writes `text` as the BIOS would: one cell at a time from (column, row).
void Write(Speech& speech, int page, int row, int column, std::string_view text) {
  for (const char c : text) {
    speech.Hear(BiosWrite{page, BiosPos{column++, row}, static_cast<std::uint8_t>(c), 7});
  }
}

// Waits until the file holds `expected` or two seconds have passed.
std::string WaitForContent(const test::TempDir& dir, std::string_view name,
                           std::string_view expected) {
  std::string content;
  const auto deadline = std::chrono::steady_clock::now() + 2s;
  do {
    content = dir.Read(name);
    if (content == expected) break;
    std::this_thread::sleep_for(10ms);
  } while (std::chrono::steady_clock::now() < deadline);
  return content;
}

TEST(Speech, UtterancesAreCutAtARowChangeAPageChangeAndAPause) {
  test::TempDir dir;
  const std::string out = (dir.path() / "spoken").string();
  {
    Speech speech("cat > '" + out + "'");
    ASSERT_TRUE(speech.on());
    Write(speech, 0, 24, 1, "Page 3 ");
    Write(speech, 0, 24, 8, " 42%");        // same row: one utterance
    Write(speech, 1, 24, 0, "blank line");  // an announcement on page 1
    Write(speech, 1, 3, 0, "CONTROL ");     // another row
    Write(speech, 1, 3, 8, "L");
    speech.Cut();                   // a key wait
    Write(speech, 1, 3, 0, "   ");  // blanks alone say nothing
    speech.Cut();
    Write(speech, 0, 5, 0, "caf\x82 \x0a\x01");  // CP437 in, UTF-8 out; no raw line feed
  }
  EXPECT_EQ(
      WaitForContent(dir, "spoken",
                     "Page 3  42%\nblank line\nCONTROL L\ncaf\xc3\xa9 \xe2\x97\x99\xe2\x98\xba\n"),
      "Page 3  42%\nblank line\nCONTROL L\ncaf\xc3\xa9 \xe2\x97\x99\xe2\x98\xba\n");
}

TEST(Speech, ACommandThatEndsTurnsTheChannelOffWithoutHarm) {
  Speech speech("exit 0");
  ASSERT_TRUE(speech.on());
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (speech.on() && std::chrono::steady_clock::now() < deadline) {
    Write(speech, 0, 1, 0, "hello");
    speech.Cut();
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_FALSE(speech.on());  // and the process is still here: no SIGPIPE
  Write(speech, 0, 1, 0, "after");
  speech.Cut();
}

TEST(Speech, ACommandThatNeverReadsCostsDroppedUtterancesAndIsEndedAtExit) {
  test::TempDir dir;
  const std::string pidFile = (dir.path() / "pid").string();
  {
    Speech speech("echo $$ > '" + pidFile + "'; exec sleep 30");
    ASSERT_TRUE(speech.on());
    // Far more than a pipe holds: every write returns at once.
    for (int i = 0; i < 2000; ++i) {
      Write(speech, 0, i % 25, 0, std::string(79, 'x'));
    }
    speech.Cut();
    EXPECT_TRUE(speech.on());
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    while (dir.Read("pid").empty() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(5ms);
    }
  }
  const pid_t pid = std::stoi(dir.Read("pid"));
  EXPECT_NE(kill(pid, 0), 0) << "the command outlived PAGLET";
}

TEST(Speech, GlyphsThatCarryNoWordsAreNotSpoken) {
  struct Case {
    const char* cells;  // CP437, one row
    const char* heard;  // the utterance, or nothing
  };
  const Case cases[] = {
      {"\xda\xc4\xc4\xbf", ""},                  // a box's top edge
      {"\xb3 Total \xb3", "Total"},              // its sides around words
      {"\xb0\xb1\xb2\xdb\xdc\xdd\xde\xdf", ""},  // shades and blocks
      {"end\xfe", "end"},                        // the end-of-line mark
      {"left\xc4right", "left right"},           // a rule between words is a gap
      {"caf\x82 \x9c", "caf\xc3\xa9 \xc2\xa3"},  // letters and signs stay
  };
  test::TempDir dir;
  const std::string out = (dir.path() / "spoken").string();
  std::string expected;
  {
    Speech speech("cat > '" + out + "'");
    ASSERT_TRUE(speech.on());
    for (const Case& c : cases) {
      Write(speech, 0, 3, 0, c.cells);
      speech.Cut();
      if (*c.heard != '\0') expected += std::string(c.heard) + "\n";
    }
  }
  EXPECT_EQ(WaitForContent(dir, "spoken", expected), expected);
}

// A speaker that takes its time over each line, as a synthesizer does.
std::string SlowSpeaker(const std::string& out) {
  return "while IFS= read -r line; do sleep 0.3; printf '%s\\n' \"$line\" >> '" + out + "'; done";
}

TEST(Speech, AKeyPressSilencesWhatIsQueuedAndBeingSpokenAndRepeatsNothing) {
  test::TempDir dir;
  const std::string out = (dir.path() / "spoken").string();
  {
    Speech speech(SlowSpeaker(out));
    for (const char* line : {"one", "two", "three", "four"}) {
      Write(speech, 0, 2, 0, line);
      speech.Cut();
    }
    ASSERT_EQ(WaitForContent(dir, "spoken", "one\n"), "one\n");
    speech.Silence();  // "two" is being spoken, the rest queued
    Write(speech, 0, 2, 0, "five, half");
    speech.Silence();  // not yet said: dropped
    Write(speech, 0, 3, 0, "six");
    speech.Cut();
    EXPECT_EQ(WaitForContent(dir, "spoken", "one\nsix\n"), "one\nsix\n");
    EXPECT_TRUE(speech.on());
  }
  std::this_thread::sleep_for(400ms);  // time enough for a survivor to speak
  EXPECT_EQ(dir.Read("spoken"), "one\nsix\n");
}

// A zombie has ended; it waits only to be collected.
bool Running(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return !stat.empty() && stat.substr(stat.rfind(')') + 2, 1) != "Z";
}

TEST(Speech, ASilencedCommandThatWillNotStopIsKilledAfterItsGoodbye) {
  test::TempDir dir;
  const std::string pids = (dir.path() / "pids").string();
  Speech speech("echo $$ >> '" + pids + "'; trap '' TERM; cat > /dev/null; sleep 30");
  Write(speech, 0, 1, 0, "one");
  speech.Cut();
  const auto deadline = std::chrono::steady_clock::now() + 2s;
  while (dir.Read("pids").empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(5ms);
  }
  const pid_t first = std::stoi(dir.Read("pids"));
  speech.Silence();
  std::this_thread::sleep_for(400ms);
  EXPECT_TRUE(Running(first));  // SIGTERM is not enough
  Write(speech, 0, 1, 0, "two");
  speech.Cut();  // starts the command again, and kills the first
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(Running(first));
}

TEST(Speech, NoCommandMeansNoChannel) {
  Speech speech("  ");
  EXPECT_FALSE(speech.on());
  Write(speech, 0, 1, 0, "ignored");
  speech.Cut();
}

}  // namespace
}  // namespace paglet
