#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/step_loop.h"
#include "support/keys.h"
#include "viewer/navigation.h"
#include "viewer/viewer_run.h"

namespace paglet {
namespace {

using namespace test::keys;

constexpr std::uint8_t kMarkedAttr = 0x50;

// The text of each file line's filler and of the character in its tag, as
// the file holds them and as the screen shows them.
struct Flavour {
  const char* name;
  std::string a, b, c, d;  // Each is one filler character.
  std::string tagFile[2];  // The tag's middle for even lines, then for odd ones.
  std::string tagShown[2];
};

const Flavour kFlavours[] = {
    {"CP437", "a", "b", "c", "d", {"", ""}, {"", ""}},
    // The fillers take two and three bytes a character; the tags hold an
    // accented letter and a curly quote, shown as its one-cell look-alike.
    {"UTF-8",
     "\xC3\xA9",
     "\xE2\x94\x80",
     "\xE2\x94\x90",
     "\xC3\xAF",
     {"\xC3\xA9", "\xE2\x80\x99"},
     {"\x82", "'"}},
};

std::string Repeated(const std::string& character, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += character;
  return text;
}

std::string Tag(int i, const std::string (&middle)[2]) {
  return "k" + std::string(i < 10 ? "0" : "") + std::to_string(i) + middle[i % 2] + "x";
}

// The file has tab-indented lines that the display widens past 80 columns,
// long lines, lines of 79 and 80 characters, empty lines, form feeds and a
// last line without its line end: wherever the display's cut differs from a
// plain one.
std::string Awkward(const Flavour& f) {
  std::string text;
  for (int i = 0; i < 60; ++i) {
    const std::string tag = Tag(i, f.tagFile);
    switch (i % 6) {
      case 0: text += "\t" + Repeated(f.a, 66) + " " + tag + "\n"; break;
      case 1: text += "\t\t" + f.a + "b\tcd " + tag + "\t\n"; break;
      case 2: text += Repeated(f.b, 75) + " " + tag + "\r\n"; break;
      case 3: text += tag + Repeated(f.c, 150) + " and more words\n\n"; break;
      case 4: text += "x\fy " + tag + "\n"; break;
      case 5: text += "\t" + Repeated(f.d, 60) + "\t" + tag + " ee\n"; break;
    }
  }
  return text + "last";
}

// Gives what the display writes on each page reached through the page-start
// table, line by line, with the end marks left out.
std::vector<std::vector<Text>> DisplayedPages(test::ViewerRun& run) {
  Paglet& p = run.p();
  p.settings.returns = false;
  FindEndOfFile(p);
  std::vector<std::vector<Text>> pages;
  for (std::int32_t page = 0; page <= p.pages.lastKnownPage; ++page) {
    run.RunDisplay(RunStep(p, JumpToPage(p, page)));
    std::vector<Text> rows;
    for (const Text& line : p.view.pageLines) {
      if (!line.empty()) rows.push_back(line);
    }
    pages.push_back(rows);
  }
  return pages;
}

// Whatever the search finds, the page it shows holds the text on a marked
// row; and it finds the text wherever a later page shows it. A UTF-8 file
// is searched for the text as its characters are shown.
TEST(FoundPage, ShowsTheTextMarkedAndIsTheFirstLaterPageThatShowsIt) {
  for (const Flavour& f : kFlavours) {
    SCOPED_TRACE(f.name);
    test::ViewerRun oracle;
    ASSERT_EQ(oracle.View("A.TXT", Awkward(f)), Step::CommandWait);
    const std::vector<std::vector<Text>> shown = DisplayedPages(oracle);

    for (int i = 0; i < 60; ++i) {
      const std::string tag = Tag(i, f.tagShown);
      SCOPED_TRACE(i);
      std::int32_t expected = -1;
      for (std::size_t page = 1; page < shown.size() && expected < 0; ++page) {
        for (const Text& row : shown[page]) {
          if (row.find(tag) != Text::npos) expected = static_cast<std::int32_t>(page);
        }
      }
      test::Harness h;
      h.dir.Write("A.TXT", Awkward(f));
      h.keys.Press(Key::Character('>'));
      h.keys.Type(tag);
      h.keys.Press(kEnter);
      h.keys.Press(kEnter);
      h.Run("A.TXT");
      EXPECT_EQ(h.paglet->view.pageIndex, expected < 0 ? 0 : expected);
      if (expected < 0) continue;
      bool marked = false;
      for (int row = 2; row <= 24; ++row) {
        marked = marked ||
                 (h.Row(row).find(tag) != std::string::npos && h.At(row, 1).attr == kMarkedAttr);
      }
      EXPECT_TRUE(marked);
    }
  }
}

// The file loses most of its text after the end-of-file scan: the pages
// past its new end hold nothing, and the search ends there.
TEST(FoundPage, AFileThatShrankEndsTheSearchAtItsNewEnd) {
  test::ViewerRun run;
  std::string text;
  for (int i = 1; i <= 40000; ++i) {
    text += "line " + std::to_string(i) + (i == 39000 ? " needle\n" : "\n");
  }
  ASSERT_EQ(run.View("A.TXT", text), Step::CommandWait);
  Paglet& p = run.p();
  FindEndOfFile(p);
  std::filesystem::resize_file(run.h.dir.path() / "A.TXT", 100000);

  run.h.keys.Type(">needle");
  run.h.keys.Press(kEnter);
  run.h.keys.Press(kEnter);
  try {
    for (Step step = Step::CommandWait;;) step = RunStep(p, step);
  } catch (const InputClosed&) {
  }
  EXPECT_EQ(p.view.pageIndex, 0);
  EXPECT_EQ(run.h.RowTrimmed(2), "line 1\xFE") << "the page shown before, again";
}

}  // namespace
}  // namespace paglet
