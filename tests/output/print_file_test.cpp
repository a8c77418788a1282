#include "output/print_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/harness.h"

namespace paglet {
namespace {

using test::Harness;

TEST(PrintBreak, BreaksAfterTheLastBreakCharacterThatDoesNotFollowABlank) {
  const std::string words = std::string(76, 'a') + " bbbbbbbb";  // The blank is at 77.
  EXPECT_EQ(PrintBreak(words), 77u);
  const std::string run = std::string(70, 'a') + std::string(15, ' ') + "b";
  EXPECT_EQ(PrintBreak(run), 71u) << "at the first blank of the run";
  const std::string punctuated = std::string(78, 'a') + ",bbbbbb";
  EXPECT_EQ(PrintBreak(punctuated), 79u);
  EXPECT_EQ(PrintBreak(std::string(100, 'x')), 80u);
}

// A file viewed with print-on-open, the printer a file in the test folder.
struct Printing : ::testing::Test {
  Harness h;
  std::string Printed() const { return h.dir.Read("printer.out"); }
  void SetUp() override { h.host.lpt1 = (h.dir.path() / "printer.out").string(); }
};

TEST_F(Printing, EveryLineIsARecordAndAFormFeedEndsTheJob) {
  h.dir.Write("A.TXT", "one\r\ntwo\nthree");
  h.Run("-P A.TXT");
  EXPECT_EQ(Printed(), "one\r\ntwo\r\nthree\r\n\f\r\n");
  EXPECT_EQ(h.RowTrimmed(2).substr(0, 3), "one") << "the first page is shown afterwards";
}

TEST_F(Printing, TheFileThatIsThePrintersTargetPrintsWhatItHeldAndEnds) {
  // Each printed line lands at the file's end, ahead of the reader.
  h.dir.Write("printer.out", "one\r\ntwo\r\n");
  h.Run("-P PRINTER.OUT");
  EXPECT_EQ(Printed(), "one\r\ntwo\r\none\r\ntwo\r\n\f\r\n");
}

TEST_F(Printing, AnEmptyFilePrintsOnlyTheFormFeed) {
  h.dir.Write("E.TXT", "");
  h.Run("-P E.TXT");
  EXPECT_EQ(Printed(), "\f\r\n");
}

TEST_F(Printing, LongLinesAreBrokenToEightyCharacters) {
  const std::string exactly80(80, 'x');
  h.dir.Write("L.TXT", exactly80 + "\n" + std::string(100, 'y') + "\n");
  h.Run("-P L.TXT");
  EXPECT_EQ(Printed(), exactly80 + "\r\n" + std::string(80, 'y') + "\r\n" + std::string(20, 'y') +
                           "\r\n\f\r\n");
}

TEST_F(Printing, AUtf8FilePrintsAsUtf8BrokenByCharacters) {
  std::string accents;
  for (int i = 0; i < 100; ++i) accents += "é";
  const std::string line = "café naïve ─┐ ½";
  h.dir.Write("U.TXT", line + "\n" + accents + "\n");
  h.Run("-P U.TXT");
  EXPECT_EQ(Printed(),
            line + "\r\n" + accents.substr(0, 160) + "\r\n" + accents.substr(160) + "\r\n\f\r\n");
}

TEST_F(Printing, ThePKeyPrintsAndThePageEndCanBeLeftAsBefore) {
  std::string text;
  for (int line = 1; line <= 30; ++line) text += "line " + std::to_string(line) + "\r\n";
  h.dir.Write("A.TXT", text);
  h.keys.Press(Key::Character('P'));
  h.Run("A.TXT");
  EXPECT_EQ(Printed(), text + "\f\r\n");
  EXPECT_EQ(h.RowTrimmed(25).substr(64), "<More>");
  EXPECT_EQ(h.pc.video.pages[0].cursor, (BiosPos{0, 23})) << "the review cursor stays on the page";

  Harness next;
  next.host.lpt1 = h.host.lpt1;
  next.dir.Write("A.TXT", text);
  next.keys.Press(Key::Character('p'));
  next.keys.Press(keys::kPgDn);
  next.Run("A.TXT");
  EXPECT_EQ(next.RowTrimmed(2).substr(0, 7), "line 24") << "the read position was kept";
}

// A key typed while the file prints waits for the page end, as if typed
// there, and the printing goes on to the file's end.
TEST_F(Printing, KeysTypedWhileItPrintsActAtThePageEnd) {
  std::string text;
  for (int line = 1; line <= 80; ++line) text += "line " + std::to_string(line) + "\r\n";
  h.dir.Write("A.TXT", text);
  h.keys.Press(Key::Character('P'));
  h.keys.TypeAhead(keys::kPgDn);
  h.keys.TypeAhead(keys::kPgDn);
  h.Run("A.TXT");
  EXPECT_EQ(Printed(), text + "\f\r\n");
  EXPECT_EQ(h.RowTrimmed(2).substr(0, 7), "line 47");
}

TEST_F(Printing, EscapeStopsAfterTheCurrentLineAndStillEndsTheJob) {
  h.dir.Write("A.TXT", "one\r\ntwo\r\nthree\r\n");
  h.keys.TypeAhead(keys::kDown);  // It is kept, and dropped with the Escape.
  h.keys.TypeAhead(keys::kEscape);
  h.Run("-P A.TXT");
  EXPECT_EQ(Printed(), "one\r\n\f\r\n");
  EXPECT_EQ(h.pc.video.pages[0].cursor.row, 3) << "Down moved the review cursor";
}

TEST(PrintingFails, ADeviceWithoutATargetIsReported) {
  Harness h;
  h.host.lpt2.clear();
  h.dir.Write("A.TXT", "one\r\n");
  h.Run("-2P A.TXT");
  EXPECT_EQ(h.RowTrimmed(2), "Device Unavailable");
  EXPECT_EQ(h.RowTrimmed(12), " <Press a key>");
}

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Whether anything of the process group `group` still runs (not merely
// waits to be reaped).
bool GroupRunning(int group) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // The line reads: pid (name) state ppid pgrp ...
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    char state = 0;
    int parent = 0;
    int pgrp = 0;
    rest >> state >> parent >> pgrp;
    if (pgrp == group && state != 'Z') return true;
  }
  return false;
}

// A printer command that takes no data and does not end never holds the
// program up: Escape lets it go, and after the host's time-out it is a
// device time-out. Either way nothing of it is left running.
TEST(StuckPrinter, EscapeOrTheTimeOutEndsThePrinterCommand) {
  struct Case {
    const char* name;
    bool manyLines;  // More than the pipe holds makes the writing wait, else the close.
    bool escape;
    const char* command;
    std::string row2;
    std::string row25Message;  // "" where the trap reports on row 12
  };
  const std::string first = std::string(70, 'a');
  const std::string shown = first + "\xFE";
  const Case cases[] = {
      {"Escape while the writing waits", true, true, "exec sleep 60", shown, "<More>"},
      {"Escape while the close waits", false, true, "exec sleep 60", shown, "<More>"},
      {"time-out while the writing waits", true, false, "exec sleep 60", "Error # 24", ""},
      {"time-out while the close waits", false, false, "exec sleep 60", "Error # 24", ""},
      {"Escape ends a whole pipeline", false, true, "sleep 60 | cat", shown, "<More>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    h.host.lpt1 = std::string("|echo $$ > ") + (h.dir.path() / "pid").string() + "; " + c.command;
    h.host.deviceTimeout_s = 0.3;
    std::string text;
    for (int line = c.manyLines ? 40000 : 30; line > 0; --line) text += first + "\r\n";
    h.dir.Write("A.TXT", text);
    h.keys.Press(Key::Character('P'));
    // Once the printing has begun, the command is given time to start.
    const std::filesystem::path pidFile = h.dir.path() / "pid";
    h.keys.Then([pidFile] {
      for (int tries = 0; tries < 200 && Read(pidFile).empty(); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    if (c.escape) h.keys.PressWhileStuck(keys::kEscape);
    h.Run("A.TXT");
    EXPECT_GT(h.keys.hostWaits, 0);
    EXPECT_EQ(h.RowTrimmed(2), c.row2);
    if (c.row25Message.empty()) {
      EXPECT_EQ(h.RowTrimmed(12), " <Press a key>");
    } else {
      EXPECT_EQ(h.RowTrimmed(25).substr(64), c.row25Message);
    }
    const int group = std::stoi(h.dir.Read("pid"));
    EXPECT_FALSE(GroupRunning(group)) << "the printer command is left running";
  }
}

// A printer slow to take its data: a key pressed while PAGLET waits on it
// acts at the page end once the printing is done.
TEST(SlowPrinter, AKeyPressedWhileItHoldsThePrintingUpActsAtThePageEnd) {
  Harness h;
  const std::filesystem::path out = h.dir.path() / "printer.out";
  h.host.lpt1 = "|sleep 0.3; cat > " + out.string();
  std::string text;
  for (int line = 1; line <= 60; ++line) text += "line " + std::to_string(line) + "\r\n";
  h.dir.Write("A.TXT", text);
  h.keys.Press(Key::Character('P'));
  h.keys.PressWhileStuck(keys::kPgDn);
  h.Run("A.TXT");
  EXPECT_GT(h.keys.hostWaits, 0);
  EXPECT_EQ(Read(out), text + "\f\r\n");
  EXPECT_EQ(h.RowTrimmed(2).substr(0, 7), "line 24");
}

}  // namespace
}  // namespace paglet
