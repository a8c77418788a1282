#include "viewer/navigation.h"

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

const Key kShiftF3 = Key::Extended(scan::kShiftF1 + 2);
const std::string kMark = "\xFE";

std::string Line(int n) { return "line " + std::to_string(n) + kMark; }

struct Navigation : ::testing::Test {
  // Views `text` and presses `keys`, one at each wait.
  void View(const std::string& text, const std::vector<Key>& keys) {
    h.dir.Write("A.TXT", text);
    for (const Key k : keys) h.keys.Press(k);
    h.Run("A.TXT");
  }
  const Paglet& p() const { return *h.paglet; }
  std::string First() const { return h.RowTrimmed(2); }
  test::Harness h;
};

TEST(NavigationKeys, GoWhereTheySay) {
  const struct {
    const char* name;
    int lines;
    std::vector<Key> keys;
    std::int32_t page;
  } cases[] = {
      {"digit 5 of ten pages", 230, {Char('5')}, 4},
      {"digit 9 of ten pages", 230, {Char('9')}, 8},
      {"digit 1 of ten pages", 230, {Char('1')}, 0},
      {"digit 0 is the next page", 230, {Char('0')}, 1},
      {"a digit after the last page", 230, {kCtrlPgDn, Char('3')}, 2},
      {"Ctrl+PgDn", 100, {kCtrlPgDn}, 4},
      {"Shift+F3 is Ctrl+PgDn", 100, {kShiftF3}, 4},
      {"PgUp", 100, {kPgDn, kPgDn, kPgUp}, 1},
      {"Ctrl+PgUp", 100, {kPgDn, kPgDn, kCtrlPgUp}, 0},
      {"the last page of 46 lines is the second", 46, {kCtrlPgDn}, 1},
      {"PgUp on the first page does nothing", 10, {kPgUp}, 0},
      {"Ctrl+PgUp on the first page does nothing", 10, {kCtrlPgUp}, 0},
      {"Ctrl+PgDn on one page shows it again", 10, {kCtrlPgDn}, 0},
      {"a digit on one page shows it again", 10, {Char('7')}, 0},
      {"Ctrl+PgUp from page 1001 leaves no digit of it", 23001, {kCtrlPgDn, kCtrlPgUp}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::Harness h;
    h.dir.Write("A.TXT", Lines(c.lines));
    for (const Key k : c.keys) h.keys.Press(k);
    h.Run("A.TXT");
    EXPECT_EQ(h.paglet->view.pageIndex, c.page);
    EXPECT_EQ(h.RowTrimmed(2), Line(c.page * 23 + 1));
    // The whole number field up to "Bytes: " in column 15.
    std::string pageField = "Page: " + std::to_string(c.page + 1);
    pageField.resize(13, ' ');
    EXPECT_EQ(h.Row(25).substr(1, 13), pageField);
    EXPECT_EQ(h.keys.waits, static_cast<int>(c.keys.size()) + 1);
  }
}

TEST_F(Navigation, TheLastByteOnAPageOfItsOwnIsFound) {
  View(Lines(23) + "y", {kCtrlPgDn});
  EXPECT_EQ(p().view.pageIndex, 1);
  EXPECT_EQ(First(), "y" + kMark);
}

// The first rows of page 2 after `keys`.
std::vector<std::string> SecondPage(const std::string& text, const std::vector<Key>& keys) {
  test::Harness h;
  h.dir.Write("A.TXT", text);
  for (const Key k : keys) h.keys.Press(k);
  h.Run("A.TXT");
  EXPECT_EQ(h.paglet->view.pageIndex, 1);
  return {h.RowTrimmed(2), h.RowTrimmed(3), h.RowTrimmed(4)};
}

// Page 2 opens inside a long line; reached again through the table it opens
// with the same text, whatever the line ends, tabs widened before it, or the
// line being the file's last.
TEST(PageInsideALongLine, IsTheSameWhenReachedAgain) {
  std::string words;
  for (int i = 0; i < 40; ++i) words += "a" + std::to_string(100 + i) + " ";
  for (const std::string end : {"\n", "\r\n", "\r"}) {
    SCOPED_TRACE(std::to_string(end.size()) + " line-end bytes");
    const std::string text = Lines(22, end) + words + end + Lines(60, end);
    const std::vector<std::string> shown = SecondPage(text, {kPgDn});
    EXPECT_EQ(shown[0], words.substr(80, 79));
    EXPECT_EQ(shown[1], words.substr(160, 39) + kMark);
    EXPECT_EQ(SecondPage(text, {kPgDn, Char('s')}), shown);
    EXPECT_EQ(SecondPage(text, {kPgDn, kPgDn, kPgUp}), shown);
    EXPECT_EQ(SecondPage(text, {kCtrlPgDn, Char('5')}), shown);

    const std::string tabbed = Lines(22, end) + "a\tb\tc\t" + words + words + end + Lines(60, end);
    const std::vector<std::string> tabbedShown = SecondPage(tabbed, {kPgDn});
    EXPECT_EQ(SecondPage(tabbed, {kPgDn, Char('s')}), tabbedShown);
    EXPECT_EQ(SecondPage(tabbed, {kPgDn, kPgDn, kPgUp}), tabbedShown);

    std::string last = Lines(22, end);
    for (int i = 0; i < 12; ++i) last += words;
    const std::vector<std::string> lastShown = SecondPage(last, {kPgDn});
    EXPECT_EQ(lastShown[0], words.substr(80, 79));
    EXPECT_EQ(SecondPage(last, {kPgDn, Char('s')}), lastShown);
    EXPECT_EQ(SecondPage(last, {kPgDn, kPgDn, kPgUp}), lastShown);
  }
}

// The printing characters of the page on show, rows 2 to 24 run together:
// where the page breaks its lines, and how wide its tabs are, aside.
std::string PageInk(const std::string& text, const std::vector<Key>& keys, std::int32_t page) {
  test::Harness h;
  h.dir.Write("A.TXT", text);
  for (const Key k : keys) h.keys.Press(k);
  h.Run("A.TXT");
  EXPECT_EQ(h.paglet->view.pageIndex, page);
  std::string ink;
  for (int row = 2; row <= 24; ++row) {
    for (const char c : h.Row(row)) {
      if (static_cast<unsigned char>(c) > ' ' && c != kMark[0]) ink += c;
    }
  }
  return ink;
}

// A tab that ends a piece but not its screen line (the widened piece is
// broken again) goes back with the text, so the pending text is the file's
// bytes. Reached again, the page opens with the text first shown on it.
TEST(PageInsideALongLine, OpensWithItsFirstTextAfterARemovedTab) {
  std::string words = "ab00";
  for (int i = 1; i < 40; ++i) words += (i < 10 ? "\tab0" : "\tab") + std::to_string(i);
  const std::string text = Lines(22) + words + "\n" + Lines(60);
  EXPECT_EQ(SecondPage(text, {kPgDn})[0].substr(0, 20), "ab10    ab11    ab12");
  EXPECT_EQ(SecondPage(text, {kPgDn, Char('s')})[0].substr(0, 20), "ab10    ab11    ab12");
  EXPECT_EQ(SecondPage(text, {kPgDn, kPgDn, kPgUp})[0].substr(0, 20), "ab10    ab11    ab12");

  // One line of letters and tabs holds pages 2 to 4.
  std::string dense;
  for (int i = 0; i < 1200; ++i) dense += static_cast<char>('a' + i % 26) + std::string("\t");
  const std::string denseText = Lines(22) + dense + "\n" + Lines(60);
  for (const std::int32_t page : {1, 2}) {
    SCOPED_TRACE("page " + std::to_string(page + 1));
    const std::vector<Key> forward(static_cast<std::size_t>(page), kPgDn);
    const std::string shown = PageInk(denseText, forward, page);
    std::vector<Key> again = forward;
    again.push_back(Char('s'));
    EXPECT_EQ(PageInk(denseText, again, page).substr(0, 60), shown.substr(0, 60));
    again = forward;
    again.insert(again.end(), {kPgDn, kPgUp});
    EXPECT_EQ(PageInk(denseText, again, page).substr(0, 60), shown.substr(0, 60));
  }
}

TEST_F(Navigation, EscapeStopsTheScanAndTheNextPageFollows) {
  h.dir.Write("A.TXT", Lines(100));
  h.keys.Press(kCtrlPgDn);
  h.keys.TypeAhead(kEscape);
  h.Run("A.TXT");
  EXPECT_EQ(p().view.pageIndex, 1);
  EXPECT_EQ(First(), Line(24));
  EXPECT_FALSE(p().pages.endKnown);
  EXPECT_EQ(p().pages.lastKnownPage, 1);
  EXPECT_EQ(h.RowTrimmed(10), "line 32" + kMark);

  test::Harness again;
  again.dir.Write("A.TXT", Lines(100));
  again.keys.Press(kCtrlPgDn);
  again.keys.TypeAhead(kEscape);
  again.keys.Press(kCtrlPgDn);
  again.Run("A.TXT");
  EXPECT_EQ(again.paglet->view.pageIndex, 4);
  EXPECT_TRUE(again.paglet->pages.endKnown);
}

TEST_F(Navigation, HelpStartsItsOwnPageCountAndLeavingItTheFile) {
  h.dir.Write("paglet.doc", Lines(100));
  View(Lines(100), {kPgDn, kPgDn, Char('h'), kCtrlPgDn, kEscape, kPgDn, kPgUp});
  EXPECT_EQ(p().view.pageIndex, 0);
  EXPECT_EQ(First(), Line(1));
  EXPECT_EQ(p().pages.lastKnownPage, 1);
}

// Past the first 5000 entries the table grows, both for pages shown one
// after another and for the scan.
TEST(ManyPages, PastFiveThousand) {
  const int lines = 5001 * 23 + 5;
  for (const auto& keys : std::vector<std::vector<Key>>{{kCtrlPgDn, kPgUp}, {Char('n'), kPgUp}}) {
    test::Harness h;
    h.dir.Write("A.TXT", Lines(lines));
    for (const Key k : keys) h.keys.Press(k);
    h.Run("A.TXT");
    EXPECT_EQ(h.paglet->pages.lastKnownPage, 5001);
    EXPECT_EQ(h.paglet->view.pageIndex, 5000);
    EXPECT_EQ(h.RowTrimmed(2), Line(5000 * 23 + 1));
    EXPECT_EQ(h.Row(25).substr(1, 10), "Page: 5001");
  }
}

}  // namespace
}  // namespace paglet
