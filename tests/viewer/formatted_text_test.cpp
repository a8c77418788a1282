// Text from other programs on the page: overstrike and SGR colours as the
// cells' attributes, in both write paths, on colour and monochrome
// displays; a line longer than the line reader's piece.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fileio/channel.h"
#include "program/step_loop.h"
#include "viewer_run.h"

namespace paglet {
namespace {

using test::ViewerRun;

constexpr const char* kLine =
    "N\bN _\bU \x1b[31mR\x1b[m \x1b[7mV\x1b[m \x1b[44mB\x1b[m \x1b[1;4mX\x1b[m \x1b[41m\tt\n";

struct Formatted : ::testing::Test {
  Formatted() {
    v.h.host.formatting = FormattingChoice::On;
    v.Remake();
  }
  // Presses the keys at the command wait and runs to the next one.
  void Press(const std::vector<Key>& keys) {
    for (const Key key : keys) v.h.keys.Press(key);
    Step step = Step::CommandWait;
    do {
      step = RunStep(v.p(), step);
    } while (step != Step::CommandWait);
  }
  std::vector<std::uint8_t> Attrs(int row, int from, int to) const {
    std::vector<std::uint8_t> attrs;
    for (int column = from; column <= to; ++column) attrs.push_back(v.h.At(row, column).attr);
    return attrs;
  }
  ViewerRun v;
};

TEST_F(Formatted, CellsTakeTheirStylesAttributesOnColourAndMonochrome) {
  const struct {
    int videoMode;
    std::vector<std::uint8_t> attrs;  // Columns 1-13 hold N U R V B X, blanks between.
    std::uint8_t tabBlanks;
  } cases[] = {
      // Bold is the text colour + 8, underline light cyan, then the SGR colours.
      {3, {13, 5, 11, 5, 4, 5, 0x50, 5, 0x15, 5, 11, 5, 0x45}, 0x45},
      // A monochrome display shows the intensity, the underline and reverse video.
      {7, {15, 7, 1, 7, 7, 7, 0x70, 7, 7, 7, 9, 7, 7}, 7},
  };
  for (const auto& c : cases) {
    for (const bool dirWrite : {false, true}) {
      SCOPED_TRACE(std::to_string(c.videoMode) + (dirWrite ? " string write" : " by cells"));
      ViewerRun run;
      run.h.host.formatting = FormattingChoice::On;
      run.Remake();
      run.p().program.videoMode = c.videoMode;
      run.p().settings.dirWrite = dirWrite;
      EXPECT_EQ(run.View("MAN.TXT", kLine), Step::CommandWait);
      EXPECT_EQ(run.h.RowTrimmed(2), "N U R V B X     t\xFE");
      std::vector<std::uint8_t> attrs;
      for (int column = 1; column <= 13; ++column) attrs.push_back(run.h.At(2, column).attr);
      EXPECT_EQ(attrs, c.attrs);
      // The tab's blanks up to column 16 have its colours; the end mark the text's own.
      EXPECT_EQ(run.h.At(2, 16).attr, c.tabBlanks);
      EXPECT_EQ(run.h.At(2, 18).attr, c.videoMode == 7 ? 7 : 5);
    }
  }
}

// On a search page a line that holds the text is swapped as a whole, its
// styled cells in their colours on the swapped ground.
TEST_F(Formatted, ASearchFindsTheTextAsShownAndMarksItsLine) {
  std::string text;
  for (int i = 0; i < 23; ++i) text += "plain\n";
  EXPECT_EQ(v.View("MAN.TXT", text + kLine), Step::CommandWait);
  Press({Key::Character('>'), Key::Character('n'), Key::Character(' '), Key::Character('u'),
         keys::kEnter, keys::kEnter});
  EXPECT_EQ(v.p().view.pageIndex, 1);
  EXPECT_EQ(v.h.RowTrimmed(2), "N U R V B X     t\xFE");
  EXPECT_EQ(Attrs(2, 1, 4), (std::vector<std::uint8_t>{0x58, 0x50, 0x5B, 0x50}));
}

// A line longer than the line reader's piece is read in pieces that end
// between whole cells: no overstrike is cut in two, so every row is alike.
TEST_F(Formatted, APieceOfAVeryLongLineEndsAfterAWholeCell) {
  std::string line;
  // The first piece's end falls inside "a BS a".
  while (line.size() < kLinePieceBytes + 3 * 80 * 30) line += "a\ba";
  v.h.dir.Write("LONG.TXT", line + "\n");
  EXPECT_EQ(v.Open("LONG.TXT"), Step::CommandWait);
  const std::string row(80, 'a');
  const std::vector<std::uint8_t> bold(80, 13);
  const int pages = static_cast<int>(line.size() / 3 / 80 / 23);
  for (int page = 1; page <= pages; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    for (int r = 2; r <= 24; ++r) {
      ASSERT_EQ(v.h.Row(r), row) << r;
      ASSERT_EQ(Attrs(r, 1, 80), bold) << r;
    }
    Press({keys::kPgDn});
  }
}

}  // namespace
}  // namespace paglet
