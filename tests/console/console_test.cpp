/*
 * Drives a Console over a scripted machine and checks what each call leaves behind: screen cells
 * with their attributes, the cursors, the BIOS writes a recorder collected and the failures
 * raised. Two cursors run through the tests. The hardware cursor is a BiosPos, column first and
 * counted from 0; the text cursor is a row and column counted from 1, kept for output through the
 * window. MoveCursor sets both, SetCursorPos moves the hardware one without the text one, and
 * SetTextWindow does the reverse, so tests use these calls to set the two apart.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/pc.h"
#include "scripted/screen_reader.h"
#include "scripted/scripted_backend.h"
#include "support/keys.h"

namespace paglet {
namespace {

using test::keys::Char;

// The members depend on each other in the order they are declared: pc is built on keys, and
// console on pc and on a handler that fills raised. C++ builds them in that order, so moving one
// up would hand out an object not yet built.
class ConsoleTest : public ::testing::Test {
 protected:
  std::string Row(int row, int page = 0) const { return RowText(pc.video, row, page); }
  Cell At(int row, int column, int page = 0) const { return CellAt(pc.video, row, column, page); }
  // Fills a row with one character so that overwrites show.
  void Fill(int row, char c, std::uint8_t attr = 7) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      // The cells are set directly, so neither cursor moves and no console code runs. Rows and
      // columns count from 1 here and from 0 in BiosPos: Fill(3, 'x') fills BIOS row 2.
      pc.video.pages[0].At(BiosPos{column - 1, row - 1}) = Cell{static_cast<std::uint8_t>(c), attr};
    }
  }

  ScriptedBackend keys;
  Pc pc{keys};
  std::vector<Failure> raised;
  // The handler records the failure and returns instead of throwing, so a test can go on to check
  // what the failed call did to the screen and to its argument.
  Console console{pc, [this](Failure failure) { raised.push_back(failure); }};
};

std::string Padded(std::string text) {
  text.resize(kScreenColumns, ' ');
  return text;
}

TEST(LongToText, DigitsWithSignAndNoBlanks) {
  EXPECT_EQ(LongToText(0), "0");
  EXPECT_EQ(LongToText(-7), "-7");
  EXPECT_EQ(LongToText(4096), "4096");
  // Five thousand million does not fit in 32 bits.
  EXPECT_EQ(LongToText(5'000'000'000), "5000000000");
}

// These tests cover DOS console output.

TEST_F(ConsoleTest, DosPrintWritesOnlyUpToTheFirstDollar) {
  console.SetCursorPos(BiosPos{0, 4});
  Text text = "A$B.TXT";
  console.DosPrint(text);
  EXPECT_EQ(Row(5), Padded("A"));
  EXPECT_EQ(text, "A$B.TXT$");  // The caller's text gets its "$".
  EXPECT_EQ(console.GetCursorPos(), (BiosPos{0, 4}));
}

TEST_F(ConsoleTest, DosPrintAppendsTheDollarOnlyWhenMissing) {
  Text text = "Done$";
  console.DosPrint(text);
  EXPECT_EQ(text, "Done$");
  Text again = "Done";
  console.DosPrint(again);
  // The second print finds the "$" that the first one added and adds no other, so a text can be
  // printed repeatedly without growing.
  console.DosPrint(again);
  EXPECT_EQ(again, "Done$");
}

TEST_F(ConsoleTest, EmptyDosPrintWritesNothingAndReturnsToColumnOne) {
  Fill(3, 'x');
  console.SetCursorPos(BiosPos{40, 2});
  Text text;
  console.DosPrint(text);
  EXPECT_EQ(Row(3), std::string(80, 'x'));
  EXPECT_EQ(console.GetCursorPos(), (BiosPos{0, 2}));
  EXPECT_EQ(text, "$");
}

TEST_F(ConsoleTest, SecondDosPrintOverwritesTheFirstFromColumnOne) {
  console.SetCursorPos(BiosPos{0, 11});
  console.DosPrint(std::string_view("Searching SOMEFILE.TXT"));
  // "Not found" is as long as "Searching", nine characters, so it covers just that word. The file
  // name stays because printing does not blank the rest of the row.
  console.DosPrint(std::string_view("Not found"));
  EXPECT_EQ(Row(12), Padded("Not found SOMEFILE.TXT"));
}

TEST_F(ConsoleTest, DosPutCharKeepsTheCellsAttributeAndLeavesTheTextCursor) {
  Fill(2, ' ', 0x1E);
  console.MoveCursor(10, 10);
  // This parts the two cursors: the text cursor stays at row 10, column 10, while the hardware one
  // goes to row 2, column 79, two cells before the row's end.
  console.SetCursorPos(BiosPos{78, 1});
  console.DosPutChar('a');
  console.DosPutChar('b');
  EXPECT_EQ(At(2, 79), (Cell{'a', 0x1E}));
  EXPECT_EQ(At(2, 80), (Cell{'b', 0x1E}));
  EXPECT_EQ(console.GetCursorPos(), (BiosPos{0, 2}));  // It wrapped to the next row.
  EXPECT_EQ(console.cursorRow(), 10);
  EXPECT_EQ(console.cursorColumn(), 10);
}

TEST_F(ConsoleTest, DosPutCharOnTheLastCellStaysOnScreen) {
  console.SetCursorPos(BiosPos{79, 24});
  console.DosPutChar('z');
  EXPECT_EQ(At(25, 80).ch, 'z');
  // Past the last cell the cursor returns to column 1 of the same row. The screen does not scroll,
  // or the 'z' would no longer be on row 25.
  EXPECT_EQ(console.GetCursorPos(), (BiosPos{0, 24}));
}

// These tests cover BIOS cell output.

TEST_F(ConsoleTest, EmptyStatusFieldBlanksToColumnEightyInReverseVideo) {
  Fill(25, 'x', 7);
  Text text;
  // The field begins two cells right of the number given and runs to column 80, so its width is 79
  // less that number: 63 gives columns 65-80, 16 cells.
  console.ShowStatusField(text, 63);
  EXPECT_EQ(text, std::string(16, ' '));
  EXPECT_EQ(Row(25), std::string(64, 'x') + std::string(16, ' '));
  const std::vector<std::uint8_t> attrs = RowAttrs(pc.video, 25);
  EXPECT_EQ(attrs[63], 7);
  for (int column = 65; column <= 80; ++column) EXPECT_EQ(attrs[column - 1], 112) << column;
}

TEST_F(ConsoleTest, StatusFieldCutsAndPadsTheCallersText) {
  Text longText = "HELP AND A GREAT DEAL MORE THAN FITS";
  console.ShowStatusField(longText, 63);
  EXPECT_EQ(longText, "HELP AND A GREAT");
  Text shortText = "Off";
  console.ShowStatusField(shortText, 63);
  EXPECT_EQ(shortText, "Off" + std::string(13, ' '));
  EXPECT_EQ(Row(25).substr(64), shortText);  // The shorter text erased the longer.
}

TEST_F(ConsoleTest, StatusFieldWithNegativeWidthRaisesIllegalArgumentAndDrawsNothing) {
  Fill(25, 'x');
  Text text = "abc";
  // 79 - 80 gives a width of -1, which is refused before the text or the screen is touched. At 79
  // the width is 0, which is legal and cuts the text to nothing.
  console.ShowStatusField(text, 80);
  EXPECT_EQ(raised, std::vector<Failure>{Failure::IllegalArgument});
  EXPECT_EQ(text, "abc");
  EXPECT_EQ(Row(25), std::string(80, 'x'));
}

TEST_F(ConsoleTest, StatusFieldAtColumnSeventyNineIsEmptyButLegal) {
  Text text = "abc";
  console.ShowStatusField(text, 79);
  EXPECT_TRUE(raised.empty());
  EXPECT_EQ(text, "");
}

TEST_F(ConsoleTest, PutTextAttrTwiceWithTheSameRowWritesConsecutiveRows) {
  int row = 5;
  // The row is passed by reference and moved on by each call, from 5 to 6 to 7, so a caller can
  // write a block of lines without counting.
  console.PutTextAttr(3, row, "one", 112);
  console.PutTextAttr(3, row, "two", 14);
  EXPECT_EQ(row, 7);
  EXPECT_EQ(Row(5), Padded("  one"));
  EXPECT_EQ(Row(6), Padded("  two"));
  EXPECT_EQ(At(5, 3).attr, 112);
  EXPECT_EQ(At(6, 5).attr, 14);
  EXPECT_EQ(console.cursorRow(), 6);                   // The text cursor went to the start.
  EXPECT_EQ(console.GetCursorPos(), (BiosPos{4, 5}));  // The hardware one is on the last cell.
}

TEST_F(ConsoleTest, PutTextAttrLeavesOutWhatRunsPastColumnEighty) {
  int row = 3;
  console.PutTextAttr(78, row, "ABCDE", 7);
  EXPECT_EQ(Row(3).substr(77), "ABC");
  EXPECT_EQ(Row(4), Padded(""));
}

TEST_F(ConsoleTest, PutCharAttrWritesAtTheHardwareCursorWhichStays) {
  BiosStreamRecorder stream(pc);
  console.SetCursorPos(BiosPos{9, 0});
  console.PutCharAttr('Q', 0x47);
  EXPECT_EQ(At(1, 10), (Cell{'Q', 0x47}));
  EXPECT_EQ(console.GetCursorPos(), (BiosPos{9, 0}));
  EXPECT_EQ(console.GetAttrAtCursor(), 0x47);
  EXPECT_EQ(stream.Text(0), "Q");
}

TEST_F(ConsoleTest, AnnounceGoesToPageOneOnlyAndLeavesPageZeroAlone) {
  BiosStreamRecorder stream(pc);
  console.MoveCursor(7, 12);
  // A copy, not a reference, so that the page can be compared with its state before the
  // announcement.
  const VideoPage before = pc.video.pages[0];
  console.Announce("CONTROL G");
  EXPECT_EQ(pc.video.pages[0].cells, before.cells);
  EXPECT_EQ(pc.video.pages[0].cursor, before.cursor);
  EXPECT_EQ(stream.Text(1), "CONTROL G");
  EXPECT_EQ(stream.Text(0), "");
  for (const BiosWrite& w : stream.writes) EXPECT_EQ(w.attr, 0);
}

TEST_F(ConsoleTest, EachAnnouncementHasARowOfItsOwnOnPageOne) {
  BiosStreamRecorder stream(pc);
  console.Announce("CONTROL A");
  console.Announce("CONTROL B");
  // Two texts of nine characters make 18 writes: 0-8 belong to the first and 9-17 to the second.
  ASSERT_EQ(stream.writes.size(), 18u);
  EXPECT_EQ(stream.writes[0].pos, (BiosPos{0, 1}));
  EXPECT_EQ(stream.writes[8].pos, (BiosPos{8, 1}));
  EXPECT_EQ(stream.writes[9].pos, (BiosPos{0, 2}));
  EXPECT_EQ(RowText(pc.video, 3, 1).substr(0, 9), "CONTROL B");
}

// These tests cover text output through the window.

TEST_F(ConsoleTest, WriteTextUsesTheCurrentColoursAndBlinksForBrightBackgrounds) {
  console.MoveCursor(3, 1);
  console.SetColours(14, 1);
  console.WriteText("a");
  console.SetColours(0, 7);
  console.WriteText("b");
  console.SetColours(2, 12);
  console.WriteText("c");
  // The attribute is background * 16 + foreground: 1 * 16 + 14 is 0x1E. Background 12 gives 0xC2,
  // whose top bit is the blink bit in text modes.
  EXPECT_EQ(At(3, 1), (Cell{'a', 0x1E}));
  EXPECT_EQ(At(3, 2), (Cell{'b', 0x70}));
  EXPECT_EQ(At(3, 3), (Cell{'c', 0xC2}));
  EXPECT_EQ(console.GetCursorPos(), (BiosPos{3, 2}));
}

TEST_F(ConsoleTest, WriteTextShowsControlCodesAsGlyphs) {
  console.MoveCursor(2, 1);
  // The length is given because the text holds a zero byte, where a plain C string would end.
  console.WriteText(std::string_view("\t\r\n\x01\0X", 6));
  EXPECT_EQ(Row(2).substr(0, 6), std::string("\t\r\n\x01\0X", 6));
  EXPECT_EQ(console.cursorRow(), 2);
  EXPECT_EQ(console.cursorColumn(), 7);
}

TEST_F(ConsoleTest, WriteTextWrapsPastColumnEighty) {
  console.MoveCursor(12, 1);
  console.WriteText(std::string(80, ' '));
  console.WriteText(std::string(14, '-'));
  EXPECT_EQ(console.cursorRow(), 13);
  EXPECT_EQ(console.cursorColumn(), 15);
  EXPECT_EQ(Row(13), Padded(std::string(14, '-')));
}

TEST_F(ConsoleTest, WriteLineOfAFullRowMovesDownOneRowOnly) {
  console.MoveCursor(4, 1);
  // The full row and the line end together move down one row, so "next" lands on row 5 and not on
  // row 6.
  console.WriteLine(std::string(80, '='));
  console.WriteText("next");
  EXPECT_EQ(Row(5), Padded("next"));
}

TEST_F(ConsoleTest, WritingPastTheWindowsLastRowScrollsOnlyTheWindow) {
  Fill(1, 'K');
  Fill(25, 'S');
  console.SetTextWindow(2, 24);
  for (int row = 2; row <= 24; ++row) {
    console.MoveCursor(row, 1);
    console.WriteText("line " + std::to_string(row));
  }
  console.SetColours(7, 1);
  console.MoveCursor(24, 1);
  console.WriteLine("tail");
  EXPECT_EQ(Row(1), std::string(80, 'K'));
  EXPECT_EQ(Row(2), Padded("line 3"));
  EXPECT_EQ(Row(23), Padded("tail 24"));
  EXPECT_EQ(Row(24), Padded(""));
  EXPECT_EQ(At(24, 1).attr, 0x17);  // The new row has the current background.
  EXPECT_EQ(Row(25), std::string(80, 'S'));
  EXPECT_EQ(console.cursorRow(), 24);
  EXPECT_EQ(console.cursorColumn(), 1);
}

TEST_F(ConsoleTest, WrapOnTheWindowsLastRowScrolls) {
  console.SetTextWindow(20, 22);
  console.MoveCursor(22, 79);
  // 'a' and 'b' take columns 79 and 80 of row 22; 'c' needs a new row, so the window scrolls and
  // "ab" is found on row 21.
  console.WriteText("abc");
  EXPECT_EQ(Row(21).substr(78), "ab");
  EXPECT_EQ(Row(22), Padded("c"));
}

// Filling the bottom row (or row 25) to column 80 must not scroll: the
// status line and the page's last row are written that way.
TEST_F(ConsoleTest, FillingTheLastRowToColumnEightyDoesNotScroll) {
  Fill(23, 'p');
  console.MoveCursor(24, 1);
  console.WriteText(std::string(80, 'q'));
  console.MoveCursor(25, 1);
  console.WriteText(std::string(80, ' '));
  EXPECT_EQ(Row(23), std::string(80, 'p'));
  EXPECT_EQ(Row(24), std::string(80, 'q'));
}

TEST_F(ConsoleTest, WriteLineOnRowTwentyFiveLeavesTheWindowAlone) {
  Fill(24, 'p');
  console.MoveCursor(25, 47);
  // Row 25 lies below the window, so the line end there neither scrolls row 24 nor moves the text
  // cursor off row 25.
  console.WriteLine("NEWNAME.TXT ");
  EXPECT_EQ(Row(25).substr(46, 12), "NEWNAME.TXT ");
  EXPECT_EQ(Row(24), std::string(80, 'p'));
  EXPECT_EQ(console.cursorRow(), 25);
}

TEST_F(ConsoleTest, ClearTextWindowBlanksOnlyTheWindowAndHomesBothCursors) {
  for (int row = 1; row <= 25; ++row) Fill(row, 'x');
  console.SetTextWindow(2, 24);
  console.SetColours(5, 0);
  console.ClearTextWindow();
  EXPECT_EQ(Row(1), std::string(80, 'x'));
  EXPECT_EQ(Row(2), Padded(""));
  EXPECT_EQ(Row(24), Padded(""));
  EXPECT_EQ(Row(25), std::string(80, 'x'));
  EXPECT_EQ(At(10, 40).attr, 5);
  EXPECT_EQ(console.cursorRow(), 2);
  EXPECT_EQ(console.GetCursorPos(), (BiosPos{0, 1}));
}

TEST_F(ConsoleTest, SetTextWindowMovesOnlyTheTextCursor) {
  console.SetCursorPos(BiosPos{30, 10});
  console.SetTextWindow(2, 24);
  EXPECT_EQ(console.cursorRow(), 2);
  EXPECT_EQ(console.cursorColumn(), 1);
  EXPECT_EQ(console.GetCursorPos(), (BiosPos{30, 10}));
  console.SetTextWindow(1, 25);
  EXPECT_EQ(console.windowBottom(), 24);  // Row 25 belongs to no window.
}

TEST_F(ConsoleTest, MoveCursorSetsBothCursorsAndVisibility) {
  console.MoveCursor(25, 80, false);
  EXPECT_EQ(console.GetCursorPos(), (BiosPos{79, 24}));
  EXPECT_FALSE(pc.video.cursorVisible);
  console.MoveCursor(3, 4, true);
  EXPECT_TRUE(pc.video.cursorVisible);
  EXPECT_EQ(console.ReadScreenChar(3, 4), ' ');
}

TEST_F(ConsoleTest, GetVideoModeReportsTheModeAndClearsTheWindow) {
  Fill(5, 'x');
  const Console::VideoModeResult mode = console.GetVideoMode();
  EXPECT_EQ(mode.columns, 80);
  EXPECT_EQ(mode.mode, 3);
  EXPECT_EQ(mode.page, 0);
  EXPECT_EQ(Row(5), Padded(""));
}

// These tests cover the keyboard, the speaker and the clock.

TEST_F(ConsoleTest, WaitForKeyReturnsTypedAheadKeysWithoutWaiting) {
  keys.TypeAhead(Char('a'));
  keys.Press(keys::kPgDn);
  EXPECT_EQ(console.WaitForKey(), Char('a'));
  EXPECT_EQ(keys.waits, 0);
  // The scripted press is delivered only to a wait: polling finds nothing and leaves it for the
  // next WaitForKey.
  EXPECT_EQ(console.PollKey(), Key{});
  EXPECT_EQ(console.WaitForKey(), keys::kPgDn);
  EXPECT_EQ(keys.waits, 1);
}

TEST_F(ConsoleTest, BeepIsAShortTone) {
  console.Beep();
  ASSERT_EQ(keys.tones.size(), 1u);
  EXPECT_EQ(keys.tones[0].frequency_hz, 250);
  EXPECT_DOUBLE_EQ(keys.tones[0].ticks, 0.6);
}

TEST_F(ConsoleTest, ShortPauseLastsAtLeastItsTimeAndSleepsRatherThanSpins) {
  const double start = keys.clock_s;
  const int before = keys.polls;
  console.ShortPause();
  EXPECT_GE(keys.clock_s - start, 0.15);
  EXPECT_LT(keys.clock_s - start, 0.5);
  // An unchanged poll count shows that the pause does not pass its time by asking for keys.
  EXPECT_EQ(keys.polls, before);
}

TEST_F(ConsoleTest, ShortPauseAcrossMidnightEndsInTime) {
  // The pause begins 0.05 s before the day's 86,400 seconds are up and must last at least 0.15 s,
  // so it ends after midnight. The upper limit below catches a pause that waits for a time of day
  // already gone by.
  keys.clock_s = 86400.0 - 0.05;
  const double start = keys.clock_s;
  console.ShortPause();
  EXPECT_GE(keys.clock_s - start, 0.15);
  EXPECT_LT(keys.clock_s - start, 0.5);
}

}  // namespace
}  // namespace paglet
