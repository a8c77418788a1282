// Keys typed while a page is written or the end of the file is found:
// kept, in order, for the page end, and dropped where they would reach
// something they were not meant for.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/harness.h"
#include "support/keys.h"
#include "viewer_screen.h"

namespace paglet {
namespace {

using namespace test::keys;

using test::Lines;
using test::Padded;

const std::string kMark = "\xFE";
constexpr int kPageLines = 23;

// The first line of a page of a file of Lines(n).
std::string FirstLineOf(int page) { return "line " + std::to_string((page - 1) * 23 + 1) + kMark; }

std::string MessageField(const test::Harness& h) { return h.Row(25).substr(64); }

// 30 keys typed ahead before the first page is written: 23 are polled and
// kept while it is written, the rest wait in the keyboard, and each page
// end takes the next. With B on every page end beeps after its page is
// written, which shows the order in which the pages came.
TEST(KeptKeys, ThirtyKeysTypedAheadEachActOnceInOrder) {
  const std::vector<Key> keys = {
      kPgDn, kPgDn,     Char(' '), kPgDn, Char('\r'), kPgUp, kPgDn, Char('s'), kPgDn, kPgDn,
      kPgDn, kCtrlPgUp, kPgDn,     kPgDn, kPgUp,      kPgDn, kPgDn, kPgDn,     kPgDn, Char('S'),
      kPgDn, kPgUp,     kPgUp,     kPgDn, kPgDn,      kPgDn, kPgDn, kPgDn,     kPgDn, kPgDn,
  };
  ASSERT_EQ(keys.size(), 30u);
  std::vector<std::string> expected = {FirstLineOf(1)};
  int page = 1;
  for (const Key k : keys) {
    if (k == kPgUp) {
      --page;
    } else if (k == kCtrlPgUp) {
      page = 1;
    } else if (k != Char('s') && k != Char('S')) {
      ++page;
    }
    expected.push_back(FirstLineOf(page));
  }

  test::Harness h;
  h.dir.Write("A.TXT", Lines(100 * kPageLines));
  std::vector<std::string> pageEnds;
  h.keys.onTone = [&] { pageEnds.push_back(h.RowTrimmed(2)); };
  for (const Key k : keys) h.keys.TypeAhead(k);
  h.Run("-B A.TXT");
  EXPECT_EQ(pageEnds, expected);
  EXPECT_EQ(MessageField(h), Padded("<More>"));
  EXPECT_EQ(h.paglet->view.pageIndex + 1, page);
}

// Keys typed while the page is written. Escape and N act at once; what was
// kept before them is dropped, and so is what is kept when a key leaves the
// document: none of it reaches the prompt or a later page end.
TEST(KeptKeys, DroppedWhenThePageStopsRunsOnOrTheDocumentIsLeft) {
  const struct {
    const char* name;
    int lines;
    std::vector<Key> typed;
    const char* promptRow;  // What follows the prompt's words, or null while the file is shown.
    const char* message;
  } cases[] = {
      {"Escape stops the page", 50, {Char('x'), Char('y'), kEscape}, " A.TXT", nullptr},
      {"N runs the pages on to the end", 50, {Char('x'), Char('n')}, nullptr, "<End of File>"},
      {"the end of the file leaves it",
       30,
       {kPgDn, kPgDn, Char('x'), Char('y')},
       " A.TXT",
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::Harness h;
    h.dir.Write("A.TXT", Lines(c.lines));
    for (const Key k : c.typed) h.keys.TypeAhead(k);
    h.Run("A.TXT");
    if (c.promptRow != nullptr) {
      EXPECT_EQ(h.RowTrimmed(1), "Enter pathname of file to print:" + std::string(c.promptRow));
    } else {
      EXPECT_EQ(MessageField(h), Padded(c.message));
      EXPECT_EQ(h.RowTrimmed(2), "line 47" + kMark);
    }
  }
}

// In non-stop mode a key that does not act is thrown away, as the pages
// have no end to keep it for; with N off again the next page end takes
// what is typed after that.
TEST(KeptKeys, NonStopPagesThrowOtherKeysAway) {
  test::Harness h;
  h.dir.Write("A.TXT", Lines(10 * kPageLines));
  for (const Key k : {Char('n'), Char('x'), Char('y'), Char('n'), kPgUp}) h.keys.TypeAhead(k);
  h.Run("A.TXT");
  EXPECT_EQ(h.RowTrimmed(2), FirstLineOf(1)) << "x and y were kept";
  EXPECT_FALSE(h.paglet->settings.nonStop);
}

// A pause after every line is a key wait of its own: a key kept while a
// line is written answers the next one, so that each key typed ahead goes
// on by one line and none is left over to turn the page.
TEST(KeptKeys, APauseAfterALineTakesTheKeysKeptBeforeIt) {
  test::Harness h;
  h.dir.Write("A.TXT", Lines(30));
  for (int k = 0; k < 5; ++k) h.keys.TypeAhead(Char(' '));
  h.Run("-L A.TXT");
  EXPECT_EQ(h.RowTrimmed(7), "line 6" + kMark);
  EXPECT_EQ(h.RowTrimmed(8), "") << "waits after the sixth line";
  EXPECT_EQ(h.RowTrimmed(2), "line 1" + kMark);
}

// The pause before "<More>" lasts until a key arrives, not the whole pause.
TEST(KeptKeys, AKeyEndsThePageEndsPauseAsItArrives) {
  test::Harness h;
  h.dir.Write("A.TXT", Lines(3 * kPageLines));
  double pressedAt = 0;
  double nextPageAt = 0;
  h.keys.Then([&] {
    // Page 1 is being written: its page end pauses from about now.
    pressedAt = h.keys.clock_s + 0.06;
    h.keys.PressAt(pressedAt, kPgDn);
    h.keys.Then([&] { nextPageAt = h.keys.clock_s; });
  });
  h.Run("A.TXT");
  EXPECT_EQ(h.RowTrimmed(2), FirstLineOf(2));
  EXPECT_GE(nextPageAt, pressedAt);
  EXPECT_LT(nextPageAt - pressedAt, 0.05) << "the pause ran on after the key";
}

// 30 keys in one burst or one every 33 ms (a held-down key): each turns a
// page, and the last page's end comes within one pause of the last key.
TEST(KeptKeys, ThirtyPageKeysInABurstOrAtKeyRepeatPaceAllTurnAPage) {
  const struct {
    const char* name;
    Key key;
    double apart_s;
    int lastPage;
  } cases[] = {
      {"PgDn in a burst", kPgDn, 0, 31},
      {"PgDn at key-repeat pace", kPgDn, 0.033, 31},
      {"PgUp in a burst", kPgUp, 0, 10},
      {"PgUp at key-repeat pace", kPgUp, 0.033, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::Harness h;
    h.dir.Write("A.TXT", Lines(100 * kPageLines));
    // PgUp starts from page 40, each page key pressed as the last page
    // end waits.
    if (c.key == kPgUp) {
      for (int k = 1; k < 40; ++k) h.keys.Press(kPgDn);
    }
    double lastKey_s = 0;
    h.keys.Then([&] {
      for (int k = 0; k < 30; ++k) {
        lastKey_s = h.keys.clock_s + c.apart_s * k;
        h.keys.PressAt(lastKey_s, c.key);
      }
    });
    h.Run("A.TXT");
    EXPECT_EQ(h.RowTrimmed(2), FirstLineOf(c.lastPage));
    EXPECT_EQ(MessageField(h), Padded("<More>"));
    EXPECT_LT(h.keys.clock_s - lastKey_s, 0.3);
  }
}

// 200 pages; "word" stands on line 1000 alone, on page 44 (lines 990 to
// 1012), and the last page starts with line 4578.
std::string TwoHundredPagesWithAWord() {
  std::string text = Lines(4600);
  text.insert(text.find("line 1000\n") + 9, " word");
  return text;
}

// Keys typed while the end of the file is found: the scan goes on to the
// end, and once its page is shown each key acts, in the order typed, as if
// typed there; those typed as the page before was written come first.
TEST(KeptKeys, KeysTypedDuringTheEndOfFileScanActOnceItsPageIsShown) {
  const auto typed = [](std::string_view chars) {
    std::vector<Key> keys;
    for (const char c : chars) keys.push_back(Char(c));
    return keys;
  };
  const struct {
    const char* name;
    std::vector<Key> pressed;  // They are pressed at the first page end.
    std::vector<Key> typed;    // They come as the scan begins, or the first page is written.
    std::int32_t page;         // The page is 0-based.
    int cursorRow;             // So is the row.
  } cases[] = {
      {"a search back for a text", {kCtrlPgDn}, typed("<word\r\r"), 43, kPageLines},
      {"PgUp twice", {kCtrlPgDn}, {kPgUp, kPgUp}, 197, kPageLines},
      {"Home", {kCtrlPgDn}, {kHome}, 199, 1},
      {"in order", {kCtrlPgDn}, {kCtrlPgUp, kPgDn, kPgDn, kPgUp}, 1, kPageLines},
      {"after a tenth", {Char('5')}, {kPgDn}, 100, kPageLines},
      {"the search's text and case", {Char('>')}, typed("word\r\r"), 43, kPageLines},
      {"kept from the page before", {}, {kCtrlPgDn, kPgUp}, 198, kPageLines},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::Harness h;
    h.dir.Write("A.TXT", TwoHundredPagesWithAWord());
    for (const Key k : c.pressed) h.keys.Press(k);
    for (const Key k : c.typed) h.keys.TypeAhead(k);
    h.Run("A.TXT");
    EXPECT_TRUE(h.paglet->pages.endKnown);
    EXPECT_EQ(h.paglet->pages.lastKnownPage, 199);
    EXPECT_EQ(h.paglet->view.pageIndex, c.page);
    EXPECT_EQ(h.RowTrimmed(2), FirstLineOf(c.page + 1));
    EXPECT_EQ(h.pc.video.pages[0].cursor.row, c.cursorRow);
  }
}

// Escape or Ctrl+C stops the scan at once, whatever was typed before it:
// the next page is shown and none of those keys acts there.
TEST(KeptKeys, EscapeOrCtrlCDuringTheScanDropsTheKeysTypedBeforeIt) {
  for (const Key stop : {kEscape, kCtrlC}) {
    SCOPED_TRACE(stop == kEscape ? "Escape" : "Ctrl+C");
    test::Harness h;
    h.dir.Write("A.TXT", TwoHundredPagesWithAWord());
    h.keys.Press(kCtrlPgDn);
    for (const Key k : {kPgUp, kHome, Char('<'), stop}) h.keys.TypeAhead(k);
    h.Run("A.TXT");
    EXPECT_FALSE(h.paglet->pages.endKnown);
    EXPECT_EQ(h.paglet->view.pageIndex, 1);
    EXPECT_EQ(h.RowTrimmed(2), FirstLineOf(2));
    EXPECT_EQ(MessageField(h), Padded("<More>"));
    EXPECT_EQ(h.pc.video.pages[0].cursor.row, kPageLines);
  }
}

// An N kept during the scan turns non-stop on at the page end, and the keys
// kept behind it go, as when N acts while a page is written: once N turns
// it off again, the Ctrl+PgUp typed after it does not act.
TEST(KeptKeys, AnNKeptDuringTheScanDropsTheKeysKeptBehindIt) {
  test::Harness h;
  h.dir.Write("A.TXT", TwoHundredPagesWithAWord());
  h.keys.Press(kCtrlPgDn);
  for (const Key k : {kCtrlPgUp, Char('n'), kCtrlPgUp}) h.keys.TypeAhead(k);
  h.keys.PressAt(h.keys.clock_s + 1, Char('n'));
  h.Run("A.TXT");
  EXPECT_FALSE(h.paglet->settings.nonStop);
  EXPECT_GT(h.paglet->view.pageIndex, 0) << "the kept Ctrl+PgUp acted";
  EXPECT_LT(h.paglet->view.pageIndex, 199);
}

}  // namespace
}  // namespace paglet
