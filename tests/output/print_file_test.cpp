#include "output/print_file.h"

#include <gtest/gtest.h>

#include "support/harness.h"

namespace paglet {
namespace {

using test::Harness;

TEST(PrintBreak, BreaksAfterTheLastBreakCharacterThatDoesNotFollowABlank) {
  const std::string words = std::string(76, 'a') + " bbbbbbbb";  // blank at 77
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
  h.keys.Press(KeyCode(1, 'P'));
  h.Run("A.TXT");
  EXPECT_EQ(Printed(), text + "\f\r\n");
  EXPECT_EQ(h.RowTrimmed(25).substr(64), "<More>");
  EXPECT_EQ(h.pc.video.pages[0].cursor, (BiosPos{0, 23})) << "the review cursor stays on the page";

  Harness next;
  next.host.lpt1 = h.host.lpt1;
  next.dir.Write("A.TXT", text);
  next.keys.Press(KeyCode(1, 'p'));
  next.keys.Press(ExtendedKey(scan::kPgDn));
  next.Run("A.TXT");
  EXPECT_EQ(next.RowTrimmed(2).substr(0, 7), "line 24") << "the read position was kept";
}

TEST_F(Printing, EscapeStopsAfterTheCurrentLineAndStillEndsTheJob) {
  h.dir.Write("A.TXT", "one\r\ntwo\r\nthree\r\n");
  h.keys.TypeAhead(ExtendedKey(scan::kDown));  // dropped by the print loop
  h.keys.TypeAhead(KeyCode(1, key::kEscape));
  h.Run("-P A.TXT");
  EXPECT_EQ(Printed(), "one\r\n\f\r\n");
}

TEST(PrintingFails, ADeviceWithoutATargetIsReported) {
  Harness h;
  h.host.lpt2.clear();
  h.dir.Write("A.TXT", "one\r\n");
  h.Run("-2P A.TXT");
  EXPECT_EQ(h.RowTrimmed(2), "Device Unavailable");
  EXPECT_EQ(h.RowTrimmed(12), " <Press a key>");
}

}  // namespace
}  // namespace paglet
