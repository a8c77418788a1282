#include "search/text_search.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/harness.h"
#include "support/keys.h"
#include "viewer/command_wait.h"
#include "viewer/navigation.h"

namespace paglet {
namespace {

using namespace test::keys;

constexpr std::uint8_t kMarkedAttr = 0x50;  // This is magenta text, its colours swapped.
constexpr std::uint8_t kPlainAttr = 0x05;

// Gives "line 1" to "line n", each alone on its line, with `at` put behind
// the lines it names.
std::string Lines(int n, const std::vector<std::pair<int, std::string>>& at = {}) {
  std::string text;
  for (int i = 1; i <= n; ++i) {
    text += "line " + std::to_string(i);
    for (const auto& [line, words] : at) {
      if (line == i) text += " " + words;
    }
    text += "\n";
  }
  return text;
}

struct Search : ::testing::Test {
  // The keys of one search: the direction, the text typed, Enter, and the
  // case answer.
  void Ask(char direction, const std::string& typed, const Key& answer = kEnter) {
    h.keys.Press(Char(direction));
    h.keys.Type(typed);
    if (typed.size() < 58) h.keys.Press(kEnter);
    h.keys.Press(answer);
  }
  void View(const std::string& text) {
    h.dir.Write("A.TXT", text);
    h.Run("A.TXT");
  }
  Paglet& p() { return *h.paglet; }
  std::string Message() const { return h.Row(25).substr(64); }
  // The rows of the page whose cells are in the marking colours.
  std::vector<int> MarkedRows() const {
    std::vector<int> rows;
    for (int row = 2; row <= 24; ++row) {
      if (h.At(row, 1).attr == kMarkedAttr) rows.push_back(row);
    }
    return rows;
  }
  test::Harness h;
};

TEST(SearchCases, FindThePageTheyShould) {
  const struct {
    const char* name;
    std::string text;
    std::vector<Key> before;  // These keys come first, at the page end.
    char direction;
    std::string typed;
    Key answer;
    std::int32_t page;  // shown afterwards, -1: "String Not Found"
  } cases[] = {
      {"a later page", Lines(100, {{60, "needle"}}), {}, '>', "needle", kEnter, 2},
      {"never the page shown",
       Lines(100, {{3, "needle"}, {80, "needle"}}),
       {},
       '>',
       "needle",
       kEnter,
       3},
      {"nothing on the pages after", Lines(100, {{3, "needle"}}), {}, '>', "needle", kEnter, -1},
      {"back to the nearest page before",
       Lines(100, {{2, "needle"}, {30, "needle"}}),
       {kCtrlPgDn},
       '<',
       "needle",
       kEnter,
       1},
      {"> on the last page", Lines(30, {{28, "needle"}}), {kPgDn}, '>', "needle", kEnter, -1},
      {"< on the first page", Lines(30, {{3, "needle"}}), {}, '<', "needle", kEnter, -1},
      {"small letters find capitals", Lines(50, {{40, "NeEdLe"}}), {}, '>', "needle", kEnter, 1},
      {"Y: small letters do not", Lines(50, {{40, "NEEDLE"}}), {}, '>', "needle", Char('y'), -1},
      {"Y: the same letters do", Lines(50, {{40, "needle"}}), {}, '>', "needle", Char('Y'), 1},
      {"any other answer turns case off",
       Lines(50, {{40, "NEEDLE"}}),
       {},
       '>',
       "needle",
       Char('x'),
       1},
      {"accented letters as they are",
       Lines(50, {{40, "\x82t\x82"}}),
       {},
       '>',
       "\x90T\x90",
       kEnter,
       -1},
      {"accented letters found as typed",
       Lines(50, {{40, "\x82t\x82"}}),
       {},
       '>',
       "\x82T\x82",
       kEnter,
       1},
      {"UTF-8: accented letters as they are",
       Lines(50, {{40, "\xC3\xA9t\xC3\xA9"}}),
       {},
       '>',
       "\x90T\x90",
       kEnter,
       -1},
      {"UTF-8: accented letters found as typed, a-z without case",
       Lines(50, {{40, "\xC3\xA9t\xC3\xA9"}}),
       {},
       '>',
       "\x82T\x82",
       kEnter,
       1},
      {"UTF-8: no byte of a character found alone",
       Lines(50, {{40, "\xC3\xA9t\xC3\xA9"}}),
       {},
       '>',
       "\xC3",
       kEnter,
       -1},
      {"the 23rd screen line", Lines(46, {{46, "needle"}}), {}, '>', "needle", kEnter, 1},
      {"the continuation of a long line",
       Lines(30) + std::string(78, 'x') + " tail needle\n",
       {},
       '>',
       "needle",
       kEnter,
       1},
      {"a text split at a screen-line break",
       Lines(30) + std::string(77, 'x') + "a.cd\n",
       {},
       '>',
       "a.cd",
       kEnter,
       -1},
      {"a last line of one character", Lines(23) + "Q", {}, '>', "q", kEnter, 1},
      {"a form feed, read as code 2", Lines(30) + "x\fy\n", {}, '>', "x\fy", kEnter, 1},
      {"a one-page file", Lines(5, {{2, "needle"}}), {}, '>', "needle", kEnter, -1},
      {"an empty text", Lines(50, {{40, "needle"}}), {}, '>', "", kEnter, -1},
      {"58 characters",
       Lines(30) + std::string(58, 'n') + "\n",
       {},
       '>',
       std::string(58, 'n'),
       kEnter,
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::Harness h;
    h.dir.Write("A.TXT", c.text);
    for (const Key k : c.before) h.keys.Press(k);
    h.keys.Press(Char(c.direction));
    h.keys.Type(c.typed);
    if (c.typed.size() < 58) h.keys.Press(kEnter);
    if (!c.typed.empty()) h.keys.Press(c.answer);  // No question follows an empty text.
    h.Run("A.TXT");
    const Paglet& p = *h.paglet;
    const std::int32_t shownBefore = c.before.empty() ? 0 : 1;
    EXPECT_EQ(p.view.pageIndex, c.page < 0 ? shownBefore : c.page);
    // The page end that follows writes its own message over it.
    EXPECT_EQ(h.bios.Text(0).find("String Not Found") != std::string::npos, c.page < 0);
    EXPECT_EQ(p.search.searchText.empty(), c.typed.empty());
  }
}

TEST_F(Search, EscapeInEitherPromptEndsWithNothingFoundAndKeepsTheText) {
  for (const bool inCase : {false, true}) {
    SCOPED_TRACE(inCase ? "case question" : "text prompt");
    test::Harness run;
    run.dir.Write("A.TXT", Lines(50, {{40, "needle"}}));
    run.keys.Press(Char('>'));
    run.keys.Type("needle");
    if (inCase) run.keys.Press(kEnter);
    run.keys.Press(kEscape);
    if (!inCase) run.keys.Press(kEscape);  // The first only undoes the typing.
    run.Run("A.TXT");
    EXPECT_EQ(run.paglet->view.pageIndex, 0);
    EXPECT_NE(run.bios.Text(0).find("String Not Found"), std::string::npos);
    EXPECT_EQ(run.RowTrimmed(2), "line 1\xFE") << "the page shown before, again";
    EXPECT_EQ(run.paglet->search.searchText, inCase ? "needle" : "");
  }
}

TEST_F(Search, TheSecondSearchOffersTheTextAndTheAnswerOfTheFirst) {
  h.dir.Write("A.TXT", Lines(100, {{30, "needle"}, {60, "needle"}}));
  Ask('>', "needle", Char('y'));
  h.keys.Press(Char('>'));  // The script ends in the text prompt.
  h.Run("A.TXT");
  EXPECT_EQ(h.RowTrimmed(10), "Enter search string: needle");

  test::Harness atQuestion;
  atQuestion.dir.Write("A.TXT", Lines(100, {{30, "needle"}}));
  for (const Key k : {Char('>'), Char('n'), kEnter, Char('Y'), Char('>'), kEnter}) {
    atQuestion.keys.Press(k);
  }
  atQuestion.Run("A.TXT");
  EXPECT_EQ(atQuestion.RowTrimmed(12), "Case sensitive? Y");
}

TEST_F(Search, ASecondSearchRepeatsTheFirstWithTheAnswerKept) {
  h.dir.Write("A.TXT", Lines(100, {{30, "NEEDLE"}, {60, "needle"}}));
  Ask('>', "needle", Char('y'));  // The case is exact, so line 30 does not count.
  h.keys.Press(Char('<'));
  h.keys.Press(kEnter);
  h.Run("A.TXT");
  EXPECT_EQ(p().view.pageIndex, 2);
  EXPECT_EQ(h.RowTrimmed(12), "Case sensitive? Y") << "the second question shows Y";
  EXPECT_TRUE(p().search.caseSensitive);
}

TEST_F(Search, TheFoundPageMarksEveryLineHoldingTheTextAndOnlyForOnePage) {
  // Page 2 marks line 25 above the hit on 27, the hit, and line 40, where
  // the text stands across a screen-line break.
  std::string text = Lines(24) + "line 25 needle\nline 26\nline 27 needle\n";
  for (int i = 28; i <= 39; ++i) text += "line " + std::to_string(i) + "\n";
  text += std::string(76, 'x') + " nee" + "dle more\n" + Lines(20);
  h.dir.Write("A.TXT", text);
  Ask('>', "needle");
  h.Run("A.TXT");
  EXPECT_EQ(p().view.pageIndex, 1);
  EXPECT_EQ(h.RowTrimmed(2), "line 24\xFE");
  EXPECT_EQ(MarkedRows(), (std::vector<int>{3, 5, 18, 19}));
  EXPECT_EQ(h.At(4, 1).attr, kPlainAttr);

  test::Harness next;
  next.dir.Write("A.TXT", text);
  next.keys.Press(Char('>'));
  next.keys.Type("needle");
  next.keys.Press(kEnter);
  next.keys.Press(kEnter);
  next.keys.Press(Char('s'));  // This shows the page again, plainly.
  next.Run("A.TXT");
  EXPECT_EQ(next.At(3, 1).attr, kPlainAttr);
}

TEST_F(Search, AHitBeepsOnceWhateverTheBeepsSetting) {
  h.dir.Write("A.TXT", Lines(60, {{40, "needle"}}));
  Ask('>', "needle");
  h.Run("A.TXT");
  ASSERT_EQ(p().view.pageIndex, 1);
  EXPECT_FALSE(p().settings.beeps);
  EXPECT_EQ(h.keys.tones.size(), 1u);
}

TEST_F(Search, TheEndOfFileScanComesFirstAndEscapeThereLimitsTheSearch) {
  h.dir.Write("A.TXT", Lines(3000, {{2900, "needle"}}));
  h.keys.Press(Char('>'));
  h.keys.TypeAhead(kEscape);  // The scan's first poll sees it.
  h.keys.Type("needle");
  h.keys.Press(kEnter);
  h.keys.Press(kEnter);
  h.Run("A.TXT");
  EXPECT_FALSE(p().pages.endKnown);
  EXPECT_EQ(p().view.pageIndex, 0);
  EXPECT_NE(h.bios.Text(0).find("String Not Found"), std::string::npos);

  test::Harness whole;
  whole.dir.Write("A.TXT", Lines(3000, {{2900, "needle"}}));
  whole.keys.Press(Char('>'));
  whole.keys.Type("needle");
  whole.keys.Press(kEnter);
  whole.keys.Press(kEnter);
  whole.Run("A.TXT");
  EXPECT_TRUE(whole.paglet->pages.endKnown);
  EXPECT_EQ(whole.paglet->view.pageIndex, 2899 / 23);
}

// The page and byte figures count along on row 25 while the pages are
// examined, drawn when the display is ready for them; each page shown
// with its own start.
TEST_F(Search, ThePageAndByteFiguresCountAlong) {
  std::vector<std::string> shown;
  h.keys.onProgress = [this, &shown] { shown.push_back(h.Row(25).substr(0, 36)); };
  Ask('>', "needle");
  View(Lines(23 * 300, {{23 * 299 + 5, "needle"}}));
  ASSERT_FALSE(shown.empty());
  for (const std::string& row : shown) {
    SCOPED_TRACE(row);
    int page = 0;
    long long bytes = 0;
    ASSERT_EQ(std::sscanf(row.c_str(), " Page: %d Bytes: %lld", &page, &bytes), 2);
    EXPECT_GE(page, 2);  // It is never the page shown.
    EXPECT_EQ(bytes, static_cast<long long>(Lines(23 * (page - 1)).size()) + 1);
  }
  EXPECT_EQ(p().view.pageIndex, 299);
}

// A search back from page 1000 and more to page 5 beeps at the figures of
// the page found: written whole, with no digit of the longer ones behind.
TEST_F(Search, FiguresCountingBackLeaveNoDigitBehind) {
  std::vector<std::string> atBeep;
  h.keys.onTone = [this, &atBeep] { atBeep.push_back(h.Row(25).substr(0, 36)); };
  for (int page = 1; page < 1005; ++page) h.keys.Press(kPgDn);
  Ask('<', "needle");
  View(Lines(23 * 1100, {{23 * 4 + 1, "needle"}}));
  ASSERT_EQ(atBeep.size(), 1u);
  // The row is compared up to column 32, where the percentage's field
  // begins.
  std::string expected = " Page: 5      Bytes: " + std::to_string(Lines(23 * 4).size() + 1);
  expected.resize(32, ' ');
  EXPECT_EQ(atBeep[0].substr(0, 32), expected);
}

}  // namespace
}  // namespace paglet
