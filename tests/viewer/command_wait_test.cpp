/*
 * Plays key presses against the whole viewer and checks the screen, settings and cursor they leave
 * behind. Keys are queued first; Run then takes one at each wait and ends at a wait for which none
 * is left. A page shows 23 lines on rows 2 to 24, between the key line on row 1 and the status
 * line on row 25. The harness counts rows and columns from 1, but BiosPos holds column and row
 * from 0. Tables of cases start a fresh Harness for each run, since toggles and page turns would
 * carry over.
 */
#include "viewer/command_wait.h"

#include <gtest/gtest.h>

#include <cctype>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/harness.h"
#include "support/keys.h"
#include "viewer_screen.h"

namespace paglet {
namespace {

using namespace test::keys;

using test::KeyLineColumn;
using test::kFrameAttr;
using test::kRedLetterAttr;
using test::Lines;
using test::Padded;

struct CommandWaitTest : ::testing::Test {
  // Views `text` as A.TXT and presses `keys` one at each wait.
  void View(const std::string& text, std::initializer_list<Key> keys, const char* name = "A.TXT") {
    // The file and the keys have to be in place before Run, which plays the whole session.
    h.dir.Write(name, text);
    Press(keys);
    h.Run(name);
  }
  void Press(std::initializer_list<Key> keys) {
    for (const Key k : keys) h.keys.Press(k);
  }
  Paglet& p() { return *h.paglet; }
  // Index 64 is column 65, where the 16-column message field starts.
  std::string Message() const { return h.Row(25).substr(64); }
  std::string PageField() const { return h.Row(25).substr(1, 10); }
  std::vector<std::string> Screen() const {
    std::vector<std::string> rows;
    for (int row = 1; row <= 25; ++row) rows.push_back(h.Row(row));
    return rows;
  }

  test::Harness h;
};

TEST_F(CommandWaitTest, EveryToggleShowsItsStateColoursItsLetterAndPlacesTheCursor) {
  // The review cursor stands at column 3 of row 23 when the key comes.
  const BiosPos review{2, 22};
  const struct {
    char key;
    bool ViewerSettings::*setting;
    const char* message;
    bool red;
    BiosPos cursor;
  } cases[] = {
      {'b', &ViewerSettings::beeps, "Beeps: ON", true, review},
      {'D', &ViewerSettings::dirWrite, "Dir. Write: ON", true, review},
      {'F', &ViewerSettings::filter, "Filter: OFF", true, review},
      {'l', &ViewerSettings::pause, "Pause: ON", true, review},
      {'R', &ViewerSettings::returns, "Returns: OFF", true, BiosPos{0, 22}},
      {'T', &ViewerSettings::swap, "^ Swap: OFF", true, review},
      {'.', &ViewerSettings::sentence, "Sentence: ON", true, BiosPos{0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    for (const int presses : {1, 2}) {
      test::Harness run;
      run.dir.Write("A.TXT", Lines(30));
      for (const Key k : {keys::kUp, keys::kRight, keys::kRight}) {
        run.keys.Press(k);
      }
      for (int i = 0; i < presses; ++i) run.keys.Press(Char(c.key));
      run.Run("A.TXT");
      const bool on = run.paglet->settings.*c.setting;
      // The letter is red while the setting differs from its starting value, whether that was ON
      // or OFF, so a second press brings the frame colour back.
      const bool red = presses == 1 ? c.red : !c.red;
      // The table holds the message after one press; after two its last word is exchanged, so
      // "Filter: OFF" becomes "Filter: ON".
      std::string message = c.message;
      if (presses == 2)
        message =
            message.substr(0, message.rfind(' ') + 1) + (message.ends_with("ON") ? "OFF" : "ON");
      EXPECT_EQ(run.Row(25).substr(64), Padded(message));
      EXPECT_EQ(run.At(25, 65).attr, 112);
      EXPECT_EQ(run.At(1, KeyLineColumn(static_cast<char>(std::toupper(c.key)))).attr,
                red ? kRedLetterAttr : kFrameAttr);
      EXPECT_EQ(on, message.ends_with("ON"));
      EXPECT_EQ(run.paglet->console.GetCursorPos(), c.cursor);
    }
  }
}

TEST_F(CommandWaitTest, NTurnsNonStopOnAndTheRestRunsOnToTheEnd) {
  View(Lines(80), {Char('n')});
  EXPECT_FALSE(p().settings.nonStop);
  EXPECT_EQ(PageField(), "Page: 4   ");
  EXPECT_EQ(Message(), Padded("<End of File>"));
  EXPECT_EQ(h.At(1, KeyLineColumn('N')).attr, kFrameAttr);
  EXPECT_EQ(h.RowTrimmed(2), "line 70\xFE");
  EXPECT_EQ(h.keys.waits, 2);
}

// A page leaves the cursor at {0, 23}, which is column 1 of row 24. Left and right wrap within the
// row, up and down stop at rows 2 and 24, and the page does not turn.
TEST_F(CommandWaitTest, TheReviewCursorMovesAndWraps) {
  const Key up = keys::kUp;
  const Key down = keys::kDown;
  const Key left = keys::kLeft;
  const Key right = keys::kRight;
  const Key home = keys::kHome;
  const Key end = keys::kEnd;
  const struct {
    const char* name;
    std::vector<Key> keys;
    BiosPos cursor;
  } cases[] = {
      {"up", {up}, {0, 22}},
      {"down on row 24 stays", {down}, {0, 23}},
      {"left on column 1 wraps to 80", {left}, {79, 23}},
      {"right on column 80 wraps to 1", {left, right}, {0, 23}},
      {"home keeps the column", {right, right, home}, {2, 1}},
      {"up on row 2 stays", {home, up}, {0, 1}},
      {"end", {home, down, end}, {0, 23}},
      {"Alt+F1 is up", {Key::Extended(scan::kAltF1)}, {0, 22}},
      {"Alt+F6 is right", {Key::Extended(scan::kAltF1 + 5)}, {1, 23}},
      {"Alt+F8 is end", {home, Key::Extended(scan::kAltF1 + 7)}, {0, 23}},
      {"Alt+F9 is down", {home, Key::Extended(scan::kAltF1 + 8)}, {0, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::Harness run;
    run.dir.Write("A.TXT", Lines(30));
    for (const Key k : c.keys) run.keys.Press(k);
    run.Run("A.TXT");
    EXPECT_EQ(run.paglet->console.GetCursorPos(), c.cursor);
    EXPECT_EQ(run.paglet->view.pageIndex, 0);
  }
}

// Keys that are not commands, or not in help mode, go to the next page.
TEST_F(CommandWaitTest, OtherKeysShowTheNextPage) {
  const struct {
    const char* name;
    Key key;
  } cases[] = {
      {"Enter", kEnter},
      {"Space", Char(' ')},
      {"PgDn", keys::kPgDn},
      {"0", Char('0')},
      {"an unlisted letter", Char('x')},
      {"F5", Key::Extended(scan::kF1 + 4)},
      {"Alt+F2 arrives as PgUp's code but is no PgUp", Key::Extended(scan::kAltF1 + 1)},
      {"Alt+F4 arrives as Left's code but is no Left", Key::Extended(scan::kAltF1 + 3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::Harness run;
    run.dir.Write("A.TXT", Lines(50));
    run.keys.Press(c.key);
    run.Run("A.TXT");
    EXPECT_EQ(run.paglet->view.pageIndex, 1);
    EXPECT_EQ(run.RowTrimmed(2), "line 24\xFE");
  }
}

// Five lines put the end of the file on page 1, so the Space that would otherwise turn the page
// closes the file and brings the prompt back.
TEST_F(CommandWaitTest, AtTheEndOfTheFileTheNextPageLeavesIt) {
  View(Lines(5), {Char(' ')});
  EXPECT_FALSE(p().files.IsOpen(1));
  EXPECT_NE(h.Row(1).find("Enter pathname of file to print:"), std::string::npos);
}

TEST_F(CommandWaitTest, EscapeOnANamedFileGoesBackToThePrompt) {
  View(Lines(50), {kEscape});
  EXPECT_FALSE(p().files.IsOpen(1));
  EXPECT_NE(h.Row(1).find("Enter pathname of file to print:"), std::string::npos);
}

// The Y accepts A.TXT at the question for the first match; Escape then moves on to B.TXT, and the
// question is asked again.
TEST_F(CommandWaitTest, EscapeOnAFileOfAPatternOffersTheNextMatch) {
  h.dir.Write("A.TXT", Lines(50));
  h.dir.Write("B.TXT", Lines(50));
  Press({Char('y'), kEscape});
  h.Run("*.TXT");
  EXPECT_EQ(h.RowTrimmed(2).substr(0, 11), "This file?:");
  EXPECT_EQ(h.RowTrimmed(4), "B.TXT");
}

// Puts a help document of 42 lines, enough for two pages, beside the file.
struct HelpTest : CommandWaitTest {
  HelpTest() { h.dir.Write("paglet.doc", "help 1\n" + std::string(30, 'h') + "\n" + Lines(40)); }
};

TEST_F(HelpTest, HShowsTheHelpDocumentAndEscapeTheFileAgainFromItsStart) {
  View(Lines(60), {Char(' '), Char('h')});
  EXPECT_TRUE(p().settings.helpMode);
  EXPECT_EQ(h.RowTrimmed(2), "help 1\xFE");
  EXPECT_EQ(h.Row(25).substr(46, 18), "HELP" + std::string(14, ' '));
  EXPECT_EQ(h.At(25, 80).attr, 112);
  EXPECT_EQ(h.At(2, 1).attr, 2);

  test::Harness back;
  back.dir.Write("paglet.doc", "help 1\n");
  back.dir.Write("A.TXT", Lines(60));
  for (const Key k : {Char(' '), Char('h'), kEscape, keys::kPgDn, keys::kPgUp}) {
    back.keys.Press(k);
  }
  back.Run("A.TXT");
  EXPECT_FALSE(back.paglet->settings.helpMode);
  EXPECT_EQ(back.RowTrimmed(2), "line 1\xFE");
  EXPECT_EQ(back.paglet->view.pageIndex, 0);
  EXPECT_EQ(back.Row(25).substr(46, 12), "A.TXT       ");
}

TEST_F(HelpTest, InHelpModeFHAndOShowTheNextPage) {
  for (const char key : {'F', 'H', 'O'}) {
    SCOPED_TRACE(key);
    test::Harness run;
    run.dir.Write("paglet.doc", Lines(60));
    run.dir.Write("A.TXT", Lines(5));
    run.keys.Press(Char('h'));
    run.keys.Press(Char(key));
    run.Run("A.TXT");
    EXPECT_TRUE(run.paglet->settings.helpMode);
    EXPECT_TRUE(run.paglet->settings.filter);
    EXPECT_EQ(run.paglet->view.pageIndex, 1);
    EXPECT_EQ(run.RowTrimmed(2), "line 24\xFE");
  }
}

TEST_F(HelpTest, TheEndOfTheHelpDocumentLeadsBackToTheFile) {
  h.dir.Write("paglet.doc", "short help\n");
  View(Lines(60), {keys::kPgDn, Char('h'), Char(' ')});
  EXPECT_FALSE(p().settings.helpMode);
  EXPECT_EQ(h.RowTrimmed(2), "line 1\xFE");
}

// The first run gives the screen and cursor after Up alone; the second adds the announcing keys
// and must end the same. What was announced is read from run.bios, since none of it is left on the
// screen.
TEST_F(CommandWaitTest, StatusAndKeyLineAreHeardAndTheScreenStaysTheSame) {
  h.dir.Write("A.TXT", Lines(400));
  Press({keys::kUp});
  h.Run("A.TXT");
  const std::vector<std::string> before = Screen();
  const BiosPos cursor = p().console.GetCursorPos();

  test::Harness run;
  run.dir.Write("A.TXT", Lines(400));
  for (const Key k : {keys::kUp, Char('I'), Char('?'), Char('/')}) run.keys.Press(k);
  run.Run("A.TXT");
  std::vector<std::string> after;
  for (int row = 1; row <= 25; ++row) after.push_back(run.Row(row));
  EXPECT_EQ(after, before);
  EXPECT_EQ(run.paglet->console.GetCursorPos(), cursor);

  const std::string shown = run.bios.Text(0);
  EXPECT_NE(shown.find("Page: 1"), std::string::npos);
  // The position is that of the first byte after the 23 lines shown, counted from 1. The
  // percentage is this position over the file size, rounded down.
  const std::size_t next = Lines(23).size() + 1;
  EXPECT_NE(shown.find("Bytes: " + std::to_string(next)), std::string::npos);
  EXPECT_NE(shown.find("Len: 3K"), std::string::npos);
  EXPECT_NE(shown.find(std::string(kKeyLine) + std::string(kKeyLine)), std::string::npos);
  EXPECT_EQ(run.bios.Text(1), std::to_string(next * 100 / Lines(400).size()) + " percent");
}

TEST_F(CommandWaitTest, StatusOfAFileOf1000KOrMoreWritesNoLength) {
  // Lines of 100 bytes make exactly 1000 * 1024 bytes after 10240 of them. The first page covers
  // about a thousandth of that, which rounds down to 0 percent.
  std::string text;
  while (text.size() < 1000 * 1024) text += std::string(99, 'x') + "\n";
  View(text, {Char('i')});
  const std::string shown = h.bios.Text(0);
  EXPECT_NE(shown.find("Bytes: "), std::string::npos);
  EXPECT_EQ(shown.find("Len: "), std::string::npos);
  EXPECT_EQ(h.bios.Text(1), "0 percent");
}

// The question mark announces the key line, and the red of a changed B must survive that.
TEST_F(CommandWaitTest, KeyLineAnnouncementLeavesRedLettersRed) {
  View(Lines(30), {Char('b'), Char('?')});
  EXPECT_EQ(h.At(1, KeyLineColumn('B')).attr, kRedLetterAttr);
}

TEST_F(CommandWaitTest, ShowAgainWritesTheSamePage) {
  View(Lines(60), {keys::kPgDn, Char('F'), Char('s')});
  EXPECT_EQ(p().view.pageIndex, 1);
  EXPECT_EQ(h.RowTrimmed(2), "line 24\xFE");
  EXPECT_EQ(h.RowTrimmed(24), "line 46\xFE");
  EXPECT_EQ(PageField(), "Page: 2   ");
}

}  // namespace
}  // namespace paglet
