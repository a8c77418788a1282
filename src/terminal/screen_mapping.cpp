#include "terminal/screen_mapping.h"

#include <algorithm>
#include <array>

namespace paglet {
namespace {

constexpr std::array<int, 8> kCursesColours{0, 4, 2, 6, 1, 5, 3, 7};
constexpr int kCellLinesColour = 8;  // A CGA cell is 8 lines high.
constexpr int kCellLinesMono = 14;   // An MDA cell is 14 lines high.
constexpr std::uint8_t kStartLineHidden = 0x20;

}  // namespace

int CursesColour(int dosColour) { return (dosColour & 8) + kCursesColours[dosColour & 7]; }

CellStyle StyleFor(std::uint8_t attr, ColourDepth depth) {
  const int foreground = attr & 0x0F;
  const int background = (attr >> 4) & 0x07;
  CellStyle style;
  style.blink = (attr & 0x80) != 0;
  switch (depth) {
    case ColourDepth::Sixteen: style.pair = 1 + background * 16 + foreground; break;
    case ColourDepth::Eight:
      // Pair 0 is the terminal's own colours and cannot be set, so black on
      // black has no pair: its text is invisible anyway, and dark grey shows
      // as dim light grey.
      style.pair = background * 8 + (foreground & 7);
      style.bold = foreground >= 8;
      if (style.pair == 0) {
        style.pair = 7;
        style.hidden = foreground == 0;
        style.dim = foreground == 8;
        style.bold = false;
      }
      break;
    case ColourDepth::Monochrome: {
      // As the monochrome adapter decodes attributes: black on any
      // background is reverse video (black on black shows nothing), blue is
      // underlined, and a lit background under other colours is ignored, so
      // the red key-line letters stand out from their black neighbours.
      const int colour = foreground & 7;
      style.bold = foreground >= 8;
      style.reverse = colour == 0 && background != 0;
      style.hidden = colour == 0 && background == 0;
      style.underline = colour == 1 && background == 0;
      break;
    }
  }
  return style;
}

std::vector<ColourPair> ColourPairs(ColourDepth depth) {
  std::vector<ColourPair> pairs;
  const int foregrounds = depth == ColourDepth::Sixteen ? 16 : depth == ColourDepth::Eight ? 8 : 0;
  const int first = depth == ColourDepth::Sixteen ? 1 : 0;
  for (int background = 0; background < 8 && foregrounds > 0; ++background) {
    for (int foreground = 0; foreground < foregrounds; ++foreground) {
      const int pair = first + background * foregrounds + foreground;
      if (pair > 0) pairs.push_back({pair, CursesColour(foreground), CursesColour(background)});
    }
  }
  return pairs;
}

CursorStyle CursorStyleFor(std::uint16_t shape, bool visible) {
  const int startByte = shape >> 8;
  const int end = shape & 0x1F;
  const int start = startByte & 0x1F;
  if (!visible || (startByte & kStartLineHidden) != 0 || start > end) return CursorStyle::Hidden;
  const int cellLines = end < kCellLinesColour ? kCellLinesColour : kCellLinesMono;
  return (end - start + 1) * 2 >= cellLines ? CursorStyle::Block : CursorStyle::Underline;
}

int CursorStyleParameter(CursorStyle style) { return style == CursorStyle::Block ? 1 : 3; }

int WindowStart(int screenSize, int terminalSize, int cursor, bool preferEnd) {
  if (terminalSize >= screenSize || terminalSize <= 0) return 0;
  const int last = screenSize - terminalSize;
  int start = preferEnd ? last : 0;
  if (cursor < start) start = cursor;
  if (cursor >= start + terminalSize) start = cursor - terminalSize + 1;
  return std::clamp(start, 0, last);
}

}  // namespace paglet
