#include "terminal/screen_mapping.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace paglet {
namespace {

TEST(ScreenMapping, DosColoursSwapRedWithBlueAndCyanWithBrown) {
  const std::vector<int> expected = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int dos = 0; dos < 16; ++dos) EXPECT_EQ(CursesColour(dos), expected[dos]) << dos;
}

TEST(ScreenMapping, SixteenColoursGiveEveryAttributeItsOwnPair) {
  const std::vector<ColourPair> pairs = ColourPairs(ColourDepth::Sixteen);
  ASSERT_EQ(pairs.size(), 128u);
  std::set<int> seen;
  for (int attr = 0; attr < 256; ++attr) {
    const CellStyle style = StyleFor(static_cast<std::uint8_t>(attr), ColourDepth::Sixteen);
    EXPECT_FALSE(style.bold || style.reverse || style.underline || style.hidden) << attr;
    EXPECT_EQ(style.blink, attr >= 128) << attr;
    ASSERT_GE(style.pair, 1);
    ASSERT_LE(style.pair, 128);
    const ColourPair& p = pairs[style.pair - 1];
    EXPECT_EQ(p.pair, style.pair);
    EXPECT_EQ(p.foreground, CursesColour(attr & 15)) << attr;
    EXPECT_EQ(p.background, CursesColour((attr >> 4) & 7)) << attr;
    seen.insert(style.pair);
  }
  EXPECT_EQ(seen.size(), 128u);
}

TEST(ScreenMapping, EightColoursShowBrightForegroundsAsBoldInTheTerminalsSixtyFourPairs) {
  const std::vector<ColourPair> pairs = ColourPairs(ColourDepth::Eight);
  ASSERT_EQ(pairs.size(), 63u);
  for (std::size_t i = 0; i < pairs.size(); ++i) EXPECT_EQ(pairs[i].pair, static_cast<int>(i) + 1);
  auto colours = [&pairs](std::uint8_t attr) {
    const CellStyle style = StyleFor(attr, ColourDepth::Eight);
    EXPECT_GE(style.pair, 1);
    EXPECT_LE(style.pair, 63);
    const ColourPair& p = pairs[style.pair - 1];
    return std::pair{p.foreground, p.background};
  };
  // Yellow on blue: brown, bold, on blue.
  EXPECT_EQ(colours(0x1E), std::pair(CursesColour(6), CursesColour(1)));
  EXPECT_TRUE(StyleFor(0x1E, ColourDepth::Eight).bold);
  EXPECT_FALSE(StyleFor(0x16, ColourDepth::Eight).bold);
  EXPECT_EQ(colours(0x16), colours(0x1E));
  EXPECT_TRUE(StyleFor(0x9E, ColourDepth::Eight).blink);
  EXPECT_EQ(colours(0x70), std::pair(CursesColour(0), CursesColour(7)));
  EXPECT_TRUE(StyleFor(0x18, ColourDepth::Eight).bold);  // Dark grey on blue is bold.
  // Black on black has no pair of its own.
  EXPECT_EQ(colours(0x00), std::pair(CursesColour(7), CursesColour(0)));
  EXPECT_TRUE(StyleFor(0x00, ColourDepth::Eight).hidden);
  EXPECT_EQ(colours(0x08), std::pair(CursesColour(7), CursesColour(0)));
  EXPECT_TRUE(StyleFor(0x08, ColourDepth::Eight).dim);
  EXPECT_FALSE(StyleFor(0x08, ColourDepth::Eight).bold);
}

TEST(ScreenMapping, MonochromeFollowsTheMonochromeAdapter) {
  struct Case {
    std::uint8_t attr;
    CellStyle expected;
  };
  auto style = [](bool bold, bool reverse, bool underline, bool hidden, bool blink = false) {
    CellStyle s;
    s.bold = bold;
    s.reverse = reverse;
    s.underline = underline;
    s.hidden = hidden;
    s.blink = blink;
    return s;
  };
  const std::vector<Case> cases = {
      {0x07, style(false, false, false, false)},        // Normal text is plain.
      {0x0F, style(true, false, false, false)},         // Bright text is bold.
      {0x70, style(false, true, false, false)},         // The status line is reverse video.
      {0x78, style(true, true, false, false)},          // Bright reverse is both.
      {0x74, style(false, false, false, false)},        // A lit key-line letter stands out.
      {0x01, style(false, false, true, false)},         // Blue is underlined.
      {0x09, style(true, false, true, false)},          // Bright blue is bold and underlined.
      {0x00, style(false, false, false, true)},         // Black on black shows nothing.
      {0x87, style(false, false, false, false, true)},  // The blink bit blinks.
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StyleFor(c.attr, ColourDepth::Monochrome), c.expected) << int{c.attr};
  }
  EXPECT_TRUE(ColourPairs(ColourDepth::Monochrome).empty());
}

TEST(ScreenMapping, CursorShapes) {
  struct Case {
    std::uint16_t shape;
    bool visible;
    CursorStyle expected;
  };
  const std::vector<Case> cases = {
      {0x0607, true, CursorStyle::Underline},  // This is the colour normal shape.
      {0x0B0C, true, CursorStyle::Underline},  // This is the monochrome normal one.
      {0x0107, true, CursorStyle::Block},      // Insert mode's shape is a block.
      {0x0407, true, CursorStyle::Block},      // So is the capture's lower half.
      {0x000D, true, CursorStyle::Block},      // So is the monochrome full cell.
      {0x2000, true, CursorStyle::Hidden},
      {0x2607, true, CursorStyle::Hidden},   // The hide bit hides a real shape.
      {0x0706, true, CursorStyle::Hidden},   // A start below the end hides it too.
      {0x0607, false, CursorStyle::Hidden},  // The console hid it.
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CursorStyleFor(c.shape, c.visible), c.expected) << std::hex << c.shape;
  }
  EXPECT_NE(CursorStyleParameter(CursorStyle::Block), CursorStyleParameter(CursorStyle::Underline));
}

TEST(ScreenMapping, ASmallerTerminalShowsAWindowHoldingTheCursor) {
  struct Case {
    int terminalRows;
    int cursorRow;
    int expectedTop;
  };
  const std::vector<Case> cases = {
      {25, 0, 0},                // The terminal shows all of it.
      {40, 24, 0},               // A larger one shows the screen at the top left.
      {24, 12, 1},               // The status row is shown rather than the key line.
      {24, 24, 1},  {24, 0, 0},  // The prompt on row 1 pulls the key line in.
      {10, 12, 12},              // A tiny terminal follows the cursor down.
      {10, 20, 15}, {10, 2, 2}, {0, 5, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WindowStart(25, c.terminalRows, c.cursorRow, true), c.expectedTop)
        << c.terminalRows << " rows, cursor on " << c.cursorRow;
  }
  // Columns prefer the left edge.
  EXPECT_EQ(WindowStart(80, 60, 10, false), 0);
  EXPECT_EQ(WindowStart(80, 60, 70, false), 11);
}

}  // namespace
}  // namespace paglet
