/*
 * Runs EditField and WaitKey on scripted keys and checks what they return and what they leave on
 * the emulated screen. A test queues keys with Press, then Edit draws the initial text, calls
 * EditField and copies its answer into an Outcome. The backend saves the screen before each
 * scripted key, so keys.seen[n] shows the field before key n, counted from zero. Screen, script
 * and snapshots carry over between Edit calls in one test, so leftover keys would reach the next
 * edit.
 */
#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/pc.h"
#include "scripted/screen_reader.h"
#include "scripted/scripted_backend.h"
#include "support/keys.h"

namespace paglet {
namespace {

using namespace test::keys;

constexpr std::uint16_t kNormal = 0x0607;

// Keeps a copy of the screen each time the editor waits for a key, so a test
// can see the field as it stood before each key.
class SnapshotBackend : public ScriptedBackend {
 public:
  void Attach(const Video& video) override {
    shown_ = &video;
    ScriptedBackend::Attach(video);
  }
  void WaitForKey() override {
    // The copy must come before the base class handles the wait, or it could already show the
    // effect of the key. Once the script has run out nothing is saved, so there is one snapshot
    // for each scripted key waited for.
    if (!ScriptDone()) seen.push_back(*shown_);
    ScriptedBackend::WaitForKey();
  }
  std::vector<Video> seen;

 private:
  const Video* shown_ = nullptr;
};

// Many tests fill this by position, so the order of the fields matters: Field{1, 79, 25, "", 0, 0}
// is a one-cell field at column 80 of row 25 with echo and Home/End off.
struct Field {
  int width = 28;
  // This is the column before the first cell, counted from 1. A base of 50 puts the first
  // character in column 51, which BiosPos counts as 50.
  int columnBase = 50;
  int row = 25;
  Text text;
  bool echo = true;
  bool homeAndEnd = false;
  int length = 0;
};

// The flags are integers so that a test can add several and compare the sum with 0. The result is
// the text accepted, while fieldText is the whole field at the end; in overwrite mode the two
// often differ.
struct Outcome {
  int escaped = -1;
  int pageUp = -1;
  int leftOut = -1;
  Text result;
  Text fieldText;
};

class LineEditorTest : public ::testing::Test {
 protected:
  void Press(const std::vector<Key>& sequence) {
    for (const Key k : sequence) keys.Press(k);
  }

  // Shows the initial text first, as every caller does, then edits.
  Outcome Edit(const Field& f) {
    // Without echo nothing is drawn here, which KeyWaitTable relies on when it compares the page
    // before and after.
    if (f.echo) {
      console.MoveCursor(f.row, f.columnBase + 1);
      console.WriteText(f.text);
    }
    const FieldResult r = EditField(console, {.normalShape = kNormal,
                                              .row = f.row,
                                              .columnBase = f.columnBase,
                                              .width = f.width,
                                              .length = f.length,
                                              .field = f.text,
                                              .echo = f.echo,
                                              .homeAndEnd = f.homeAndEnd});
    return Outcome{r.escaped, r.pageUp, r.leftOut, r.text, r.field};
  }

  // Returns the field's cells on a screen, with the base 1-based as the
  // editor counts it.
  static std::string FieldCells(const Video& video, const Field& f) {
    return RowText(video, f.row)
        .substr(static_cast<std::size_t>(f.columnBase), static_cast<std::size_t>(f.width));
  }
  std::string FieldCells(const Field& f) const { return FieldCells(pc.video, f); }

  static std::string Padded(std::string text, int width) {
    text.resize(static_cast<std::size_t>(width), ' ');
    return text;
  }

  SnapshotBackend keys;
  Pc pc{keys};
  Console console{pc, [](Failure) {}};
};

// These tests cover the key wait: width 1, no echo and an empty field.

struct KeyWaitCase {
  const char* name;
  std::vector<Key> keys;
  Text result;
  int escaped = 0;
  int pageUp = 0;
  int leftOut = 0;
};

TEST_F(LineEditorTest, KeyWaitTable) {
  // Escape, PgUp and Left set a flag and return no text, while Enter returns an empty text with no
  // flag. Backspace, Del and Ins have nothing to act on in an empty field, so the last row waits
  // on until the letter.
  const std::vector<KeyWaitCase> cases = {
      {"letter", {Char('q')}, "q"},
      {"PgDn", {kPgDn}, KeyCodeText(kPgDn)},
      {"Right", {kRight}, KeyCodeText(kRight)},
      {"Up", {kUp}, KeyCodeText(kUp)},
      {"Down", {kDown}, KeyCodeText(kDown)},
      {"Home off", {kHome}, KeyCodeText(kHome)},
      {"End off", {kEnd}, KeyCodeText(kEnd)},
      {"Tab", {Char('\t')}, "\t"},
      {"Escape", {kEscape}, "", 1, 0, 0},
      {"PgUp", {kPgUp}, "", 0, 1, 0},
      {"Left", {kLeft}, "", 0, 0, 1},
      {"Enter", {kEnter}, ""},
      {"absorbed", {kBackspace, kDel, kIns, Char('x')}, "x"},
  };
  for (const KeyWaitCase& c : cases) {
    SCOPED_TRACE(c.name);
    const VideoPage before = pc.video.pages[0];
    const int waitsBefore = keys.waits;
    Press(c.keys);
    const Outcome out = Edit(Field{1, 79, 25, "", 0, 0});
    EXPECT_EQ(out.result, c.result);
    EXPECT_EQ(out.escaped, c.escaped);
    EXPECT_EQ(out.pageUp, c.pageUp);
    EXPECT_EQ(out.leftOut, c.leftOut);
    EXPECT_TRUE(keys.ScriptDone());
    EXPECT_EQ(keys.waits - waitsBefore, static_cast<int>(c.keys.size()));
    // Nothing was drawn, and the cursor was neither moved nor reshaped.
    EXPECT_EQ(pc.video.pages[0].cells, before.cells);
    EXPECT_EQ(pc.video.pages[0].cursor, before.cursor);
    for (const Video& v : keys.seen) EXPECT_EQ(v.cursorShape, kNormal);
    keys.seen.clear();
  }
}

TEST_F(LineEditorTest, WaitKeyUpperCasesLettersAlsoInsideExtendedCodes) {
  // Each pair holds the key pressed and the key expected back. The brace comes right after "z" in
  // ASCII, so it checks the upper end of the range that is changed.
  const std::vector<std::pair<Key, Key>> cases = {
      {Char('a'), Char('A')},
      {Char('z'), Char('Z')},
      {Char('Q'), Char('Q')},
      {Char('1'), Char('1')},
      {Char('{'), Char('{')},
      {Char('\x82'), Char('\x82')},
      // Ctrl+PgDn's scan code 118 is "v": it arrives as 86.
      {kCtrlPgDn, Key::Extended(86)},
      {kPgDn, kPgDn},
  };
  for (const auto& [pressed, expected] : cases) {
    keys.Press(pressed);
    const WaitedKey r = WaitKey(console, kNormal);
    EXPECT_EQ(r.key, expected);
    EXPECT_FALSE(r.escaped || r.pageUp || r.leftOut);
  }
  keys.Press(kEscape);
  const WaitedKey r = WaitKey(console, kNormal);
  EXPECT_TRUE(r.escaped);
  EXPECT_EQ(r.key, Key{});
}

// These tests cover overwrite mode.

TEST_F(LineEditorTest, EnterAtOnceReturnsNothingAndKeepsTheFieldText) {
  const Field f{28, 50, 25, "PAGLET.CAP"};
  Press({kEnter});
  const Outcome out = Edit(f);
  EXPECT_EQ(out.result, "");
  EXPECT_EQ(out.fieldText, "PAGLET.CAP");
  EXPECT_EQ(out.escaped + out.pageUp + out.leftOut, 0);
  ASSERT_EQ(keys.seen.size(), 1u);
  EXPECT_EQ(FieldCells(keys.seen[0], f), Padded("PAGLET.CAP", 28));  // It shows while waiting.
  EXPECT_EQ(FieldCells(f), Padded("", 28));  // The screen shows what is returned.
  EXPECT_EQ(pc.video.cursorShape, kNormal);
}

TEST_F(LineEditorTest, TypingReplacesTheInitialText) {
  const Field f{28, 50, 25, "PAGLET.CAP"};
  Press({Char('N'), kEnter});
  const Outcome out = Edit(f);
  // The result stops at the cursor, so only the typed letter comes back. The field keeps the rest:
  // N has replaced P, and AGLET.CAP still stands behind it.
  EXPECT_EQ(out.result, "N");
  EXPECT_EQ(out.fieldText, "NAGLET.CAP");
  EXPECT_EQ(FieldCells(f), Padded("N", 28));
}

TEST_F(LineEditorTest, RightArrowTakesOverTheInitialTextAndEndsPastTheWidth) {
  Press({kRight});
  EXPECT_EQ(Edit(Field{1, 60, 25, "A"}).result, "A");

  // Two steps take over "ab", X replaces "c", and "d" is left out because it lies behind the
  // cursor.
  Press({kRight, kRight, Char('X'), kEnter});
  EXPECT_EQ(Edit(Field{10, 0, 3, "abcd"}).result, "abX");
}

TEST_F(LineEditorTest, RightArrowPastTheTextIsTypedAsItsCode) {
  Press({kRight, kRight, kEnter});
  EXPECT_EQ(Edit(Field{10, 0, 3, "a"}).result, "a" + KeyCodeText(kRight));
}

TEST_F(LineEditorTest, EditingKeys) {
  struct Case {
    const char* name;
    Text initial;
    std::vector<Key> keys;
    Text result;
    Text fieldText;
    int homeAndEnd = 0;
  };
  // A result ends at the cursor, but fieldText does not. In "left steps back" the cursor goes from
  // behind c to behind a, Z replaces b, and the result is aZ with a field of aZc. In "left to the
  // second position restarts", Left after X makes XAGLET.CAP the new starting text, and two Rights
  // take XA from it.
  const std::vector<Case> cases = {
      {"backspace",
       "",
       {Char('a'), Char('b'), Char('c'), kBackspace, Char('d'), kEnter},
       "abd",
       "abd"},
      {"backspace at the start", "xy", {kBackspace, kRight, kEnter}, "x", "xy"},
      {"backspace over taken-over text", "abc", {kRight, kRight, kBackspace, kEnter}, "a", "ac"},
      {"left steps back",
       "",
       {Char('a'), Char('b'), Char('c'), kLeft, kLeft, Char('Z'), kEnter},
       "aZ",
       "aZc"},
      {"left to the second position restarts",
       "PAGLET.CAP",
       {Char('X'), kLeft, kRight, kRight, kEnter},
       "XA",
       "XAGLET.CAP"},
      {"del at the start", "abc", {kDel, kRight, kEnter}, "b", "bc"},
      {"del inside", "abc", {kRight, kDel, kRight, kEnter}, "ac", "ac"},
      {"del past the text", "ab", {kRight, kRight, kDel, kEnter}, "ab", "ab"},
      {"home restores the start",
       "name",
       {Char('x'), Char('y'), kHome, kRight, kEnter},
       "n",
       "name",
       1},
      {"end takes the whole text", "name", {kEnd, Char('s'), kEnter}, "names", "names", 1},
      {"home and end off are typed",
       "ab",
       {kHome, kEnd, kEnter},
       KeyCodeText(kHome) + KeyCodeText(kEnd),
       KeyCodeText(kHome) + KeyCodeText(kEnd) + "b",
       0},
      {"control characters are text", "", {Char('\t'), Char('a'), kEnter}, "\ta", "\ta"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Press(c.keys);
    Field f{10, 5, 4, c.initial};
    f.homeAndEnd = c.homeAndEnd;
    const Outcome out = Edit(f);
    EXPECT_EQ(out.result, c.result);
    EXPECT_EQ(out.fieldText, c.fieldText);
    EXPECT_TRUE(keys.ScriptDone());
  }
}

TEST_F(LineEditorTest, DelRedrawsTheFieldTextAndABlank) {
  const Field f{10, 5, 4, "abc"};
  Press({kRight, kDel, kEnter});
  Edit(f);
  ASSERT_EQ(keys.seen.size(), 3u);
  // This snapshot comes after Del and before Enter. Without the blank the old last cell would
  // remain and the row would read "acc".
  EXPECT_EQ(FieldCells(keys.seen[2], f), Padded("ac", 10));
}

TEST_F(LineEditorTest, EscapeAfterTypingRestoresThenASecondEscapeAbandons) {
  const Field f{28, 50, 25, "PAGLET.CAP"};
  // The first Escape only undoes the typing, because the field has been changed. The second finds
  // nothing to undo and leaves with the flag set.
  Press({Char('Q'), Char('Q'), kEscape, kEscape});
  const Outcome out = Edit(f);
  EXPECT_EQ(out.escaped, 1);
  EXPECT_EQ(out.result, "");
  EXPECT_EQ(out.fieldText, "PAGLET.CAP");
  ASSERT_EQ(keys.seen.size(), 4u);
  EXPECT_EQ(FieldCells(keys.seen[2], f), Padded("QQGLET.CAP", 28));
  EXPECT_EQ(FieldCells(keys.seen[3], f), Padded("PAGLET.CAP", 28));
  EXPECT_EQ(keys.seen[3].pages[0].cursor, (BiosPos{50, 24}));  // It is back on the first cell.
}

TEST_F(LineEditorTest, EscapeAfterARestartRestoresTheNewStartingText) {
  // Left after X restarts the edit with XAGLET.CAP. Y turns that into YAGLET.CAP, and Escape goes
  // back to the restarted text, not to the one passed in. The cursor is then at the start, so
  // Enter returns nothing.
  Press({Char('X'), kLeft, Char('Y'), kEscape, kEnter});
  const Outcome out = Edit(Field{10, 0, 2, "PAGLET.CAP"});
  EXPECT_EQ(out.result, "");
  EXPECT_EQ(out.fieldText, "XAGLET.CAP");
  EXPECT_EQ(out.escaped, 0);
}

TEST_F(LineEditorTest, PgUpAndLeftOutEndWithTheirFlagAlone) {
  Press({Char('a'), kPgUp});
  Outcome out = Edit(Field{10, 0, 2, ""});
  EXPECT_EQ(out.pageUp, 1);
  EXPECT_EQ(out.escaped + out.leftOut, 0);
  EXPECT_EQ(out.result, "a");

  Press({kLeft});
  out = Edit(Field{10, 0, 2, "abc"});
  EXPECT_EQ(out.leftOut, 1);
  EXPECT_EQ(out.escaped + out.pageUp, 0);
  EXPECT_EQ(out.result, "");
}

TEST_F(LineEditorTest, TypingFillsTheWidthAndEnds) {
  Press({Char('a'), Char('b'), Char('c')});
  const Outcome out = Edit(Field{3, 0, 2, ""});
  EXPECT_EQ(out.result, "abc");
  EXPECT_TRUE(keys.ScriptDone());
}

// A field longer than its columns scrolls: typing goes on past the width,
// the columns show the text around the cursor, and the input ends only past
// the length.
TEST_F(LineEditorTest, ALongFieldScrollsWithinItsColumns) {
  const Field f{.width = 10, .columnBase = 33, .row = 1, .length = 25};
  const std::string typed = "abcdefghijklmnopqrstuvwx";  // 24 is one short of the length.
  for (const char c : typed) keys.Press(Key::Character(c));
  // Two steps left move the cursor from behind the 24th character to behind the 22nd, which is
  // where the result is cut.
  Press({kLeft, kLeft, kEnter});
  const Outcome out = Edit(f);
  EXPECT_EQ(out.result, typed.substr(0, 22));
  EXPECT_EQ(out.fieldText, typed);
  // Before the 12th key the columns show the last nine typed, and the cursor
  // stands in the last column.
  EXPECT_EQ(FieldCells(keys.seen[11], f), "cdefghijk ");
  EXPECT_EQ(keys.seen[11].pages[0].cursor, (BiosPos{42, 0}));
  // Nothing is drawn past the field's columns.
  EXPECT_EQ(RowText(pc.video, 1).substr(43), std::string(37, ' '));

  // The 25th character ends it.
  Field full = f;
  full.text = typed;
  // Each Right takes over one character, until the cursor stands behind the 24th. The y is then
  // the 25th and ends the input, so z stays in the script.
  for (std::size_t i = 0; i < typed.size(); ++i) keys.Press(kRight);
  Press({Char('y'), Char('z')});
  EXPECT_EQ(Edit(full).result, typed + "y");
  EXPECT_FALSE(keys.ScriptDone());
}

TEST_F(LineEditorTest, EndPutsTheCursorOnTheLastCellOfAFullField) {
  // With W characters, End stops on the last one, not behind it.
  Press({kEnd, kEnter});
  EXPECT_EQ(Edit(Field{4, 10, 2, "abcd", 1, 1}).result, "abcd");
  // The last snapshot was taken after End and before Enter. The first cell is column 10 counted
  // from 0, so 13 is the fourth cell, where d stands. Enter returns d as well, although the cursor
  // is on it.
  EXPECT_EQ(keys.seen.back().pages[0].cursor, (BiosPos{13, 1}));
  // With W - 1 characters, End stands behind the last one, on the same cell.
  Press({kEnd, kEnter});
  EXPECT_EQ(Edit(Field{4, 10, 2, "abc", 1, 1}).result, "abc");
  EXPECT_EQ(keys.seen.back().pages[0].cursor, (BiosPos{13, 1}));
  // With two characters, End stands behind the second.
  Press({kEnd, kEnter});
  EXPECT_EQ(Edit(Field{4, 10, 2, "ab", 1, 1}).result, "ab");
  EXPECT_EQ(keys.seen.back().pages[0].cursor, (BiosPos{12, 1}));
}

// These tests cover insert mode.

TEST_F(LineEditorTest, InsertBeforeTheLastCharacterAndEnterReturnsTheWholeText) {
  const Field f{10, 5, 4, "ABC"};
  // After an insertion Enter returns the whole text, not just the part before the cursor: C is
  // included although the cursor stands on it.
  Press({kRight, kRight, kIns, Char('x'), kEnter});
  const Outcome out = Edit(f);
  EXPECT_EQ(out.result, "ABxC");
  EXPECT_EQ(out.fieldText, "ABxC");
  ASSERT_EQ(keys.seen.size(), 5u);
  EXPECT_EQ(keys.seen[2].cursorShape, kNormal);
  EXPECT_EQ(keys.seen[3].cursorShape, 0x0107);  // It is a block while inserting.
  EXPECT_EQ(FieldCells(keys.seen[4], f), Padded("ABxC", 10));
  EXPECT_EQ(FieldCells(f), Padded("ABxC", 10));
  EXPECT_EQ(pc.video.cursorShape, kNormal);
}

TEST_F(LineEditorTest, InsertThatFillsTheWidthEndsWithTheWholeText) {
  // The insertion makes the text four characters long, exactly the width, and that ends the input
  // without Enter. The result includes the ABC behind the cursor.
  Press({kIns, Char('x')});
  const Outcome out = Edit(Field{4, 0, 2, "ABC"});
  EXPECT_EQ(out.result, "xABC");
  EXPECT_TRUE(keys.ScriptDone());
}

TEST_F(LineEditorTest, InsertIntoAFullFieldGrowsPastTheWidthWithoutEnding) {
  // The text already has its full width of 4, so the insertion takes it to five characters. That
  // does not end the input, and Enter is needed.
  Press({kIns, Char('x'), kEnter});
  const Outcome out = Edit(Field{4, 0, 2, "ABCD"});
  EXPECT_EQ(out.result, "xABCD");
  EXPECT_EQ(out.fieldText, "xABCD");
  EXPECT_TRUE(keys.ScriptDone());
}

TEST_F(LineEditorTest, RightArrowInInsertModeMovesOverWithoutInserting) {
  Press({kIns, kRight, Char('x'), kEnter});
  const Outcome out = Edit(Field{10, 0, 2, "abc"});
  EXPECT_EQ(out.result, "axbc");
}

TEST_F(LineEditorTest, InsertModeIsOffAgainAfterARestart) {
  // Escape brings back abc and turns insertion off. The y therefore replaces a, and the result
  // again stops at the cursor. With insertion still on, the field would read yabc.
  Press({kIns, Char('x'), kEscape, Char('y'), kEnter});
  const Outcome out = Edit(Field{10, 0, 2, "abc"});
  EXPECT_EQ(out.result, "y");
  EXPECT_EQ(out.fieldText, "ybc");
}

// A field at the right edge never writes onto the next row.
TEST_F(LineEditorTest, DrawingStopsAtTheScreensEdge) {
  // The three cells are columns 78 to 80. The text grows to four characters, so c would fall in
  // column 81; it is returned but not drawn.
  Press({kIns, Char('x'), kEnter});
  EXPECT_EQ(Edit(Field{3, 77, 10, "abc"}).result, "xabc");
  EXPECT_EQ(RowText(pc.video, 10).substr(77), "xab");
  EXPECT_EQ(RowText(pc.video, 11), std::string(80, ' '));
}

}  // namespace
}  // namespace paglet
