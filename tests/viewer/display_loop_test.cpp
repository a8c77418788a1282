/*
 * Runs the display loop on small files and checks the cells, messages, tones and announcements it
 * produces. View opens a file and returns the step at which the loop stops: CommandWait at a page
 * end, ContinueOrLeave after Escape or Ctrl+C, or nullopt when a stop inside the page finds no key
 * queued. Settings are therefore made before View; a key given to Press answers a wait, while one
 * given to TypeAhead is there before writing starts. Setting dirWrite chooses between two write
 * paths, which differ in how they show control characters. The last two tests start from a command
 * line instead.
 */
#include "viewer/display_loop.h"

#include <gtest/gtest.h>

#include <string>

#include "support/keys.h"
#include "viewer/line_layout.h"
#include "viewer/navigation.h"
#include "viewer_run.h"
#include "viewer_screen.h"

namespace paglet {
namespace {

using namespace test::keys;

using test::KeyLineColumn;
using test::kFrameAttr;
using test::kRedLetterAttr;
using test::Lines;
using test::Padded;
using test::RowWith;
using test::ViewerRun;

// Stands after the last character of a text line while returns are marked, provided the row has a
// column left for it.
const std::string kMark = "\xFE";

constexpr std::uint8_t kFileAttr = 5;
// The two halves of the attribute byte are exchanged: 0x05 becomes 0x50.
constexpr std::uint8_t kSwappedFileAttr = 0x50;
constexpr std::uint8_t kBlankAttr = 7;  // The page area has it once cleared.

// The page-area row of screen line k (1-based) as written, trailing blanks
// removed.
std::string Shown(const ViewerRun& v, int k) { return v.h.RowTrimmed(k + 1); }

std::string MessageField(const ViewerRun& v) { return v.h.Row(25).substr(64); }

struct Display : ::testing::Test {
  ViewerSettings& settings() { return v.p().settings; }
  test::Harness& h() { return v.h; }
  ViewerRun v;
};

// A file of 23 lines fills the page exactly and still gets the end message, so the loop has to
// know that nothing follows before it chooses. The end of the file sounds one tone by itself, and
// beeps adds one at either ending, hence 2 and 1 in the last cases.
TEST_F(Display, PageEndsWithMoreOrEndOfFileAndItsBeeps) {
  const struct {
    int lines;
    bool beeps;
    const char* message;
    std::size_t tones;
  } cases[] = {
      {23, false, "<End of File>", 1},
      {24, false, "<More>", 0},
      {23, true, "<End of File>", 2},
      {24, true, "<More>", 1},
  };
  for (const auto& c : cases) {
    ViewerRun run;
    run.p().settings.beeps = c.beeps;
    EXPECT_EQ(run.View("A.TXT", Lines(c.lines)), Step::CommandWait);
    EXPECT_EQ(MessageField(run), Padded(c.message)) << c.lines;
    for (int column = 65; column <= 80; ++column) EXPECT_EQ(run.h.At(25, column).attr, 112);
    EXPECT_EQ(run.h.keys.tones.size(), c.tones) << c.lines << " beeps " << c.beeps;
    for (int k = 1; k <= 23; ++k) EXPECT_EQ(Shown(run, k), "line " + std::to_string(k) + kMark);
    EXPECT_EQ(run.h.Row(25).substr(1, 8), "Page: 1 ");
    EXPECT_EQ(run.p().console.GetCursorPos(), (BiosPos{0, 23}));
  }
}

// With no line to show no page is counted, so the number stays 0 and the message field blank, yet
// the tone comes even with beeps off.
TEST_F(Display, EmptyFileBeepsOnceAndWritesNothing) {
  settings().beeps = false;
  EXPECT_EQ(v.View("EMPTY.TXT", ""), Step::CommandWait);
  EXPECT_EQ(v.h.keys.tones.size(), 1u);
  for (int row = 2; row <= 24; ++row) EXPECT_EQ(v.h.RowTrimmed(row), "") << row;
  EXPECT_EQ(v.h.Row(25).substr(1, 7), "Page: 0");
  EXPECT_EQ(MessageField(v), std::string(16, ' '));
}

// CR LF counts as one end, or a row with a lone mark would follow "crlf".
TEST_F(Display, EveryLineEndEndsALineAndCtrlZEndsTheText) {
  EXPECT_EQ(v.View("ENDS.TXT", "crlf\r\nlf\ncr\rlast\x1Ahidden\n"), Step::CommandWait);
  EXPECT_EQ(Shown(v, 1), "crlf" + kMark);
  EXPECT_EQ(Shown(v, 2), "lf" + kMark);
  EXPECT_EQ(Shown(v, 3), "cr" + kMark);
  EXPECT_EQ(Shown(v, 4), "last" + kMark);
  EXPECT_EQ(Shown(v, 5), "");
  EXPECT_EQ(MessageField(v), Padded("<End of File>"));
}

// A Ctrl+Z with bytes after it says where it cut the text, for one pause
// (it stands in the field as the end beeps); one that is the last byte, as
// old editors wrote it, says nothing.
TEST_F(Display, CtrlZBeforeTheLastByteIsNamedBeforeEndOfFile) {
  // Positions count from 1: "text" takes bytes 1 to 4, so its Ctrl+Z is at 5, and two lines of 5
  // bytes put the next at 11. There the second Ctrl+Z is the byte that follows the first.
  const struct {
    const char* bytes;
    const char* atTheBeep;
  } cases[] = {
      {"text\x1Amore", "^Z at 5"},
      {"line\nline\n\x1A\x1A", "^Z at 11"},
      {"text\x1A", ""},
      {"text", ""},
  };
  for (const auto& c : cases) {
    ViewerRun run;
    std::string atTheBeep;
    // The field is caught at the tone because the end message has replaced the notice by the time
    // View returns.
    run.h.keys.onTone = [&] { atTheBeep = MessageField(run); };
    EXPECT_EQ(run.View("CUT.TXT", c.bytes), Step::CommandWait);
    EXPECT_EQ(atTheBeep, Padded(c.atTheBeep)) << c.bytes;
    EXPECT_EQ(MessageField(run), Padded("<End of File>"));
  }
}

// Help turns the file's 5 into 2, and video mode 7 gives 7, whichever write path is used. The mark
// takes the text's attribute, while the cell after it keeps that of the cleared page.
TEST_F(Display, TextAttributeForFileHelpAndMonochrome) {
  const struct {
    bool dirWrite;
    bool help;
    int videoMode;
    std::uint8_t attr;
  } cases[] = {
      {false, false, 3, 5}, {true, false, 3, 5},  {false, true, 3, 2},
      {true, true, 3, 2},   {false, false, 7, 7}, {true, false, 7, 7},
  };
  for (const auto& c : cases) {
    ViewerRun run;
    run.p().settings.dirWrite = c.dirWrite;
    run.p().settings.helpMode = c.help;
    run.p().program.videoMode = c.videoMode;
    run.h.dir.Write("paglet.doc", "ab\n");
    run.View("A.TXT", "ab\n");
    const std::string where = "dirWrite " + std::to_string(c.dirWrite) + " help " +
                              std::to_string(c.help) + " mode " + std::to_string(c.videoMode);
    EXPECT_EQ(run.h.At(2, 1), (Cell{'a', c.attr})) << where;
    EXPECT_EQ(run.h.At(2, 2), (Cell{'b', c.attr})) << where;
    EXPECT_EQ(run.h.At(2, 3), (Cell{0xFE, c.attr})) << where;
    EXPECT_EQ(run.h.At(2, 4), (Cell{' ', kBlankAttr})) << where;
  }
}

// Wide lines break alike in both write paths, and the last row takes a
// full 80 columns without scrolling the page.
TEST_F(Display, WideLinesBreakAndFillTheLastRowWithoutScrolling) {
  // These four lines take seven rows. Eighty characters fill one, with no mark and no empty row
  // after it; 81 take two; the h's would pass column 80, so the third line breaks at its blank;
  // and 100 without a blank are cut at 80. The sixteen full lines added below bring the total to
  // 23 rows.
  const std::string eighty(80, 'e');
  const std::string wide = eighty + "\n" + std::string(81, 'f') + "\n" + std::string(74, 'g') +
                           " " + std::string(10, 'h') + "\n" + std::string(100, 'i') + "\n";
  for (const bool dirWrite : {false, true}) {
    ViewerRun run;
    run.p().settings.dirWrite = dirWrite;
    std::string text = wide;
    for (int i = 0; i < 16; ++i) text += eighty + "\n";
    EXPECT_EQ(run.View("WIDE.TXT", text), Step::CommandWait);
    EXPECT_EQ(Shown(run, 1), eighty);
    EXPECT_EQ(Shown(run, 2), std::string(80, 'f'));
    EXPECT_EQ(Shown(run, 3), "f" + kMark);
    EXPECT_EQ(run.h.Row(5).substr(0, 75), std::string(74, 'g') + " ");
    EXPECT_EQ(Shown(run, 5), std::string(10, 'h') + kMark);
    EXPECT_EQ(Shown(run, 6), std::string(80, 'i'));
    EXPECT_EQ(Shown(run, 7), std::string(20, 'i') + kMark);
    for (int k = 8; k <= 23; ++k) EXPECT_EQ(Shown(run, k), eighty) << "dirWrite " << dirWrite;
    EXPECT_EQ(MessageField(run), Padded("<End of File>"));
  }
}

// A tab leads to the next multiple of 8, so the c after "ab" lands in column 9. The form feed is
// kept as code 2 and painted as the character 64 above it, B.
TEST_F(Display, TabsWidenAndFormFeedsAreControlCharacters) {
  settings().filter = false;
  EXPECT_EQ(v.View("TABS.TXT", "ab\tc\n\tx\nform\ffeed\n"), Step::CommandWait);
  EXPECT_EQ(Shown(v, 1), "ab      c" + kMark);
  EXPECT_EQ(v.h.At(2, 9).ch, 'c');
  EXPECT_EQ(Shown(v, 2), "        x" + kMark);
  EXPECT_EQ(Shown(v, 3), "formBfeed" + kMark);
  // The literal is split because f is a hex digit and would be read as part of the escape.
  EXPECT_EQ(v.p().view.pageLines[2],
            "form\x02"
            "feed" +
                kMark);
}

TEST_F(Display, LongLineStartingOnTheLastRowGoesOnAtTheTopOfTheNextPage) {
  std::string words;
  for (int i = 0; i < 40; ++i) words += "word ";
  const std::string text = Lines(22) + words + "\nafter\n";
  EXPECT_EQ(v.View("LONG.TXT", text), Step::CommandWait);
  // Sixteen words of five characters fill the 80 columns, and RowTrimmed removes the last blank.
  // The other 120 characters wait in rawLine, and lineEndBytes already counts the line feed behind
  // them.
  EXPECT_EQ(v.h.RowTrimmed(24), words.substr(0, 79));
  EXPECT_EQ(MessageField(v), Padded("<More>"));
  EXPECT_EQ(v.p().view.rawLine, words.substr(80));
  EXPECT_EQ(v.p().view.lineEndBytes, 1);

  // Turning the page can lead through ContinueOrLeave, so that step is run as well before the
  // display loop takes over.
  Step step = RunStep(v.p(), Step::NextPage);
  if (step == Step::ContinueOrLeave) step = RunStep(v.p(), step);
  EXPECT_EQ(v.RunDisplay(step), Step::CommandWait);
  EXPECT_EQ(Shown(v, 1), words.substr(80, 79));
  EXPECT_EQ(Shown(v, 2), words.substr(160, 39) + kMark);
  EXPECT_EQ(Shown(v, 3), "after" + kMark);
  // The second page starts at the line's 81st character.
  EXPECT_EQ(PageStartOf(v.p(), 1), static_cast<std::int64_t>(Lines(22).size()) + 81);
}

// The line reader hands a line longer than 1 MiB over in pieces; the end
// of a piece is no end of a screen line, or the page around it would be cut
// otherwise when read again from a page start inside the line.
TEST_F(Display, APieceOfAVeryLongLineRunsOnIntoTheNext) {
  // The line is 500 characters longer than 1 MiB, so it arrives as one full piece and a short one.
  std::string line;
  while (line.size() < (1u << 20) + 500) line += "words ";
  EXPECT_EQ(v.View("LONG.TXT", line + "\nafter\n"), Step::CommandWait);
  // The view stands as if the screen lines before the piece's last 30 bytes
  // had been shown.
  ViewState& view = v.p().view;
  // With fewer than 30 bytes the subtraction below would wrap around. A lineEndBytes of 0 means
  // that the line goes on after this piece.
  ASSERT_GT(view.rawLine.size(), 30u);
  ASSERT_EQ(view.lineEndBytes, 0);
  view.rawLine.erase(0, view.rawLine.size() - 30);
  v.p().console.ClearTextWindow();
  view.screenRow = 1;
  EXPECT_EQ(v.RunDisplay(Step::PieceStep), Step::CommandWait);
  // The expected rows come from laying out the 30 leftover bytes and the next piece as one text. A
  // row that ended with the piece would hold 30 characters at most.
  Text rest = line.substr((1u << 20) - 30);
  for (int row = 1; row <= 3; ++row) {
    Text piece;
    LayOutPiece(rest, piece, true);
    EXPECT_EQ(Shown(v, row), piece.substr(0, piece.find_last_not_of(' ') + 1)) << "row " << row + 1;
  }
}

// A line holding codes 7, 27 and 0, in each write path and filter/swap state.
TEST_F(Display, ControlCharactersInBothPathsAndEveryFilterSwapState) {
  // Columns 2, 4 and 6 hold codes 7, 27 and 0. Written as cells, the filter wins over swap and
  // blanks all three with attribute 7; swap alone shows the character 64 above the code, so 7
  // becomes G, and announces 7 and 0 but not 27. Written as text, only code 7 is changed, and its
  // blank keeps the text's attribute 5.
  struct Shows {
    Cell bell, escape, nul;
  };
  const struct {
    const char* name;
    bool dirWrite, filter, swap;
    Shows shows;
    const char* announced;
  } cases[] = {
      {"cells, filter", false, true, true, {{' ', 7}, {' ', 7}, {' ', 7}}, ""},
      {"cells, filter no swap", false, true, false, {{' ', 7}, {' ', 7}, {' ', 7}}, ""},
      {"cells, swap",
       false,
       false,
       true,
       {{'G', 0x50}, {'[', 0x50}, {'@', 0x50}},
       "CONTROL GCONTROL @"},
      {"cells, glyphs", false, false, false, {{7, 5}, {27, 5}, {0, 5}}, ""},
      {"text, filter", true, true, true, {{' ', 5}, {27, 5}, {0, 5}}, ""},
      {"text, swap", true, false, true, {{'G', 0x50}, {27, 5}, {0, 5}}, ""},
      {"text, glyphs", true, false, false, {{7, 5}, {27, 5}, {0, 5}}, ""},
  };
  for (const auto& c : cases) {
    ViewerRun run;
    ViewerSettings& s = run.p().settings;
    s.dirWrite = c.dirWrite;
    s.filter = c.filter;
    s.swap = c.swap;
    // The letters b and c are hex digits, so they start new literals after the escapes. The zero
    // is appended as a char because it would end a C string.
    run.View("CTRL.TXT", std::string("a\x07"
                                     "b\x1B"
                                     "c") +
                             '\0' + "d\n");
    EXPECT_EQ(run.h.At(2, 1), (Cell{'a', kFileAttr})) << c.name;
    EXPECT_EQ(run.h.At(2, 2), c.shows.bell) << c.name;
    EXPECT_EQ(run.h.At(2, 3), (Cell{'b', kFileAttr})) << c.name;
    EXPECT_EQ(run.h.At(2, 4), c.shows.escape) << c.name;
    EXPECT_EQ(run.h.At(2, 6), c.shows.nul) << c.name;
    EXPECT_EQ(run.h.At(2, 7), (Cell{'d', kFileAttr})) << c.name;
    EXPECT_EQ(run.h.At(2, 8), (Cell{0xFE, kFileAttr})) << c.name;
    EXPECT_EQ(run.h.bios.Text(1), c.announced) << c.name;
    // Capture takes the text as laid out, before any painting.
    EXPECT_EQ(run.p().view.pageLines[0], std::string("a\x07"
                                                     "b\x1B"
                                                     "c") +
                                             '\0' + "d" + kMark);
  }
}

// The parameter is dirWrite, so the tests of this suite run on both write paths, with sentence
// mode on from the start.
struct Stops : Display, ::testing::WithParamInterface<bool> {
  void SetUp() override {
    settings().dirWrite = GetParam();
    settings().sentence = true;
  }
};

// Without a key the text halts at "One."; one key carries it to the second stop, where the mark is
// not yet written; and three dots in a row take three keys.
TEST_P(Stops, SentenceStopsAfterEveryFullStop) {
  h().dir.Write("S.TXT", "One. Two.\n");
  EXPECT_EQ(v.Open("S.TXT"), std::nullopt) << "waits in the first stop";
  EXPECT_EQ(Shown(v, 1), "One.");
  EXPECT_EQ(v.p().console.GetCursorPos().row, 1);

  ViewerRun second;
  second.p().settings = settings();
  second.h.keys.Press(Char('x'));
  second.h.dir.Write("S.TXT", "One. Two.\n");
  EXPECT_EQ(second.Open("S.TXT"), std::nullopt) << "waits in the second stop";
  EXPECT_EQ(Shown(second, 1), "One. Two.");

  ViewerRun dots;
  dots.p().settings = settings();
  for (int i = 0; i < 3; ++i) dots.h.keys.Press(Char('x'));
  EXPECT_EQ(dots.View("D.TXT", "a...b\n"), Step::CommandWait);
  EXPECT_EQ(dots.h.keys.waits, 3);
  EXPECT_EQ(Shown(dots, 1), "a...b" + kMark);
}

// The key answers the first stop, and the count of one wait shows that the full stops after B and
// C no longer halt the text.
TEST_P(Stops, FullStopInAStopEndsSentenceModeAndTheTextKeepsItsColour) {
  h().keys.Press(Char('.'));
  EXPECT_EQ(v.View("S.TXT", "A. B. C.\n"), Step::CommandWait);
  EXPECT_EQ(h().keys.waits, 1);
  EXPECT_FALSE(settings().sentence);
  EXPECT_EQ(h().At(1, KeyLineColumn('.')).attr, kFrameAttr);
  EXPECT_EQ(Shown(v, 1), "A. B. C." + kMark);
  for (int column = 1; column <= 9; ++column) {
    if (h().At(2, column).ch != ' ') {
      EXPECT_EQ(h().At(2, column).attr, kFileAttr) << column;
    }
  }
}

// The key answers the stop, the rest of the line is written, and the pause after it finds no key,
// hence nullopt.
TEST_P(Stops, LetterLInASentenceStopTurnsPauseOn) {
  h().keys.Press(Char('l'));
  EXPECT_EQ(v.View("S.TXT", "Stop. here\nnext\n"), std::nullopt) << "waits after the line";
  EXPECT_TRUE(settings().pause);
  EXPECT_EQ(h().At(1, KeyLineColumn('L')).attr, kRedLetterAttr);
  EXPECT_EQ(MessageField(v), Padded("Pause: ON"));
}

// Leaving from the middle of a line must also put the console's normal colours back.
TEST_P(Stops, EscapeInASentenceStopLeavesTheDocument) {
  h().keys.Press(kEscape);
  EXPECT_EQ(v.View("S.TXT", "Stop. here\n"), Step::ContinueOrLeave);
  EXPECT_TRUE(v.p().view.stopRequest);
  EXPECT_EQ(v.p().console.foreground(), v.p().program.normalFg);
  EXPECT_EQ(v.p().console.background(), v.p().program.normalBg);
}

INSTANTIATE_TEST_SUITE_P(BothPaths, Stops, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? std::string("String") : std::string("Cells");
                         });

struct Pause : Display {
  void SetUp() override { settings().pause = true; }
};

// Of the 23 rows 22 end in a pause, which uses up the 22 keys; after the last one the loop returns
// for the page end's own wait.
TEST_F(Pause, WaitsAfterEveryScreenLineButTheLastOfThePage) {
  for (int i = 0; i < 22; ++i) v.h.keys.Press(Char('x'));
  EXPECT_EQ(v.View("P.TXT", Lines(30)), Step::CommandWait);
  EXPECT_EQ(v.h.keys.waits, 22);
  EXPECT_EQ(MessageField(v), Padded("<More>"));
}

TEST_F(Pause, LetterLEndsPauseMode) {
  settings().nonStop = true;  // It keeps the page end from covering the label.
  v.h.keys.Press(Char('L'));
  EXPECT_EQ(v.View("P.TXT", Lines(30)), Step::CommandWait);
  EXPECT_EQ(v.h.keys.waits, 1);
  EXPECT_FALSE(settings().pause);
  EXPECT_EQ(v.h.At(1, KeyLineColumn('L')).attr, kFrameAttr);
  EXPECT_EQ(MessageField(v), Padded("Pause: OFF"));
}

// The key comes at the pause after "one" and already holds for the next line, which halts before
// "three" is written.
TEST_F(Pause, FullStopInAPauseTurnsSentenceModeOn) {
  v.h.keys.Press(Char('.'));
  EXPECT_EQ(v.View("P.TXT", "one\ntwo. three\n"), std::nullopt) << "stops at the full stop";
  EXPECT_TRUE(settings().sentence);
  EXPECT_EQ(Shown(v, 2), "two.");
}

TEST_F(Pause, EmptyLineIsAnnouncedWhileReturnsAreMarked) {
  for (const bool returns : {true, false}) {
    ViewerRun run;
    run.p().settings.pause = true;
    run.p().settings.returns = returns;
    for (int i = 0; i < 3; ++i) run.h.keys.Press(Char('x'));
    EXPECT_EQ(run.View("B.TXT", "a\n\nb\n"), Step::CommandWait);
    EXPECT_EQ(run.h.bios.Text(1), returns ? "blank line" : "") << returns;
  }
}

TEST_F(Pause, EscapeInAPauseLeavesTheDocument) {
  v.h.keys.Press(kEscape);
  EXPECT_EQ(v.View("P.TXT", Lines(3)), Step::ContinueOrLeave);
  EXPECT_TRUE(v.p().view.stopRequest);
  EXPECT_EQ(Shown(v, 2), "");
}

// The loop looks for a key before it writes, so one that is already waiting leaves the page empty.
TEST_F(Display, EscapeOrCtrlCTypedAheadStopsBeforeTheFirstLine) {
  for (const Key key : {kEscape, kCtrlC}) {
    ViewerRun run;
    run.h.keys.TypeAhead(key);
    EXPECT_EQ(run.View("A.TXT", Lines(5)), Step::ContinueOrLeave);
    EXPECT_TRUE(run.p().view.stopRequest);
    EXPECT_EQ(Shown(run, 1), "");
  }
}

// More text follows, and messageText says so, but in non-stop mode the field keeps the toggle's
// label.
TEST_F(Display, LetterNWhileWritingRunsOnWithoutMore) {
  v.h.keys.TypeAhead(Char('n'));
  EXPECT_EQ(v.View("A.TXT", Lines(30)), Step::CommandWait);
  EXPECT_TRUE(settings().nonStop);
  EXPECT_EQ(v.h.At(1, KeyLineColumn('N')).attr, kRedLetterAttr);
  EXPECT_EQ(MessageField(v), Padded("Non-Stop: ON"));
  EXPECT_EQ(v.p().view.messageText, "<More>");
  EXPECT_EQ(Shown(v, 23), "line 23" + kMark);
}

TEST_F(Display, EndOfFileTurnsNonStopOff) {
  settings().nonStop = true;
  EXPECT_EQ(v.View("A.TXT", Lines(3)), Step::CommandWait);
  EXPECT_FALSE(settings().nonStop);
  EXPECT_EQ(v.h.At(1, KeyLineColumn('N')).attr, kFrameAttr);
  EXPECT_EQ(MessageField(v), Padded("<End of File>"));
}

TEST_F(Display, LetterLWhileWritingStartsPausing) {
  v.h.keys.TypeAhead(Char('L'));
  EXPECT_EQ(v.View("A.TXT", Lines(3)), std::nullopt) << "waits after the first line";
  EXPECT_TRUE(settings().pause);
  EXPECT_EQ(MessageField(v), Padded("Pause: ON"));
  EXPECT_EQ(Shown(v, 1), "line 1" + kMark);
  EXPECT_EQ(Shown(v, 2), "");
}

// When the text halts after "go." the label is already gone from the field, while the red letter
// still shows the mode.
TEST_F(Display, FullStopWhileWritingShowsItsLabelOnceThenBlanksIt) {
  v.h.keys.TypeAhead(Char('.'));
  EXPECT_EQ(v.View("A.TXT", "go. on\n"), std::nullopt) << "stops at the full stop";
  EXPECT_TRUE(settings().sentence);
  EXPECT_EQ(v.h.At(1, KeyLineColumn('.')).attr, kRedLetterAttr);
  EXPECT_EQ(MessageField(v), std::string(16, ' '));
}

// A match swaps its line from the first column, so "An" before APPLE is swapped too. Case is
// ignored unless caseSensitive is set, as the last run shows. A line without a match keeps its
// control codes, so the 7 in the second line stays a 7 in the text's colour.
TEST_F(Display, SearchPageSwapsMatchingLinesAndWritesTheOthersPlainly) {
  for (const bool dirWrite : {false, true}) {
    ViewerRun run;
    Paglet& p = run.p();
    p.settings.dirWrite = dirWrite;
    p.view.highlightMatches = true;
    p.search.searchText = "apple";
    run.View("FRUIT.TXT", "An APPLE a day\nban\x07na\napple pie\n");
    EXPECT_EQ(run.h.At(2, 1), (Cell{'A', kSwappedFileAttr})) << dirWrite;
    EXPECT_EQ(run.h.At(3, 1), (Cell{'b', kFileAttr})) << dirWrite;
    EXPECT_EQ(run.h.At(3, 4), (Cell{7, kFileAttr})) << "plain lines are not painted";
    EXPECT_EQ(run.h.At(4, 1), (Cell{'a', kSwappedFileAttr})) << dirWrite;
  }
  ViewerRun exact;
  exact.p().view.highlightMatches = true;
  exact.p().search.searchText = "apple";
  exact.p().search.caseSensitive = true;
  exact.View("FRUIT.TXT", "An APPLE a day\napple pie\n");
  EXPECT_EQ(exact.h.At(2, 1).attr, kFileAttr);
  EXPECT_EQ(exact.h.At(3, 1).attr, kSwappedFileAttr);
}

// The whole program from its command line.
TEST(CommandLine, OpensTheFileAndStopsAtTheFirstPageEnd) {
  test::Harness h;
  std::string text;
  for (int i = 1; i <= 30; ++i) text += "line " + std::to_string(i) + "\r\n";
  h.dir.Write("NOTES.TXT", text);
  h.Run("NOTES.TXT");

  const std::size_t shownBytes =
      9 * std::string("line 1\r\n").size() + 14 * std::string("line 10\r\n").size();
  const std::string position = std::to_string(shownBytes + 1);
  const std::string percent = std::to_string((shownBytes + 1) * 100 / text.size());
  EXPECT_EQ(h.Row(25), RowWith({{2, "Page: 1"},
                                {15, "Bytes: " + position},
                                {34, percent + "%"},
                                {40, "File:"},
                                {47, "NOTES.TXT"},
                                {65, "<More>"}}));
  EXPECT_EQ(h.RowTrimmed(2), "line 1" + kMark);
  EXPECT_EQ(h.RowTrimmed(24), "line 23" + kMark);
  EXPECT_EQ(h.At(24, 1), (Cell{'l', kFileAttr}));
  EXPECT_TRUE(h.keys.tones.empty());
}

// With R the rows end without a mark, and its letter is red as after a key press. The text has
// attribute 7 where the file in the test above has 5.
TEST(CommandLine, OptionLettersReachThePage) {
  test::Harness h;
  h.dir.Write("A.TXT", "one\ntwo\n");
  h.Run("-RW A.TXT");
  EXPECT_EQ(h.RowTrimmed(2), "one");
  EXPECT_EQ(h.At(2, 1), (Cell{'o', 7}));
  EXPECT_EQ(h.At(1, KeyLineColumn('R')).attr, kRedLetterAttr);
  EXPECT_EQ(h.Row(25).substr(64), Padded("<End of File>"));
}

}  // namespace
}  // namespace paglet
