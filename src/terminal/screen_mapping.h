#pragma once
// How the emulated screen maps onto a terminal: attributes onto colour
// pairs and video attributes, the cursor shape onto a terminal cursor, and
// the 80x25 screen onto a terminal that may be smaller.

#include <cstdint>
#include <vector>

namespace paglet {

enum class ColourDepth {
  // With 16 or more colours and 128 pairs besides pair 0, every attribute
  // shows exactly.
  Sixteen,
  // Bright foregrounds show as bold, in 63 pairs: 8-colour terminals have 64.
  Eight,
  Monochrome,  // Attributes show as video mode 7 shows them.
};

struct CellStyle {
  int pair = 0;  // The curses colour pair, 0 in monochrome.
  bool bold = false;
  bool dim = false;
  bool blink = false;
  bool reverse = false;
  bool underline = false;
  bool hidden = false;  // The cell shows as a blank.
  friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

CellStyle StyleFor(std::uint8_t attr, ColourDepth depth);

// The curses colour of a DOS colour 0-15: red and blue swap places, and so
// do cyan and brown.
int CursesColour(int dosColour);

struct ColourPair {
  int pair = 0;
  int foreground = 0;  // Both are curses colours.
  int background = 0;
};

// The pairs StyleFor uses at this depth, to set up once.
std::vector<ColourPair> ColourPairs(ColourDepth depth);

enum class CursorStyle { Hidden, Underline, Block };

// The shape word holds the start line in its high byte and the end line in
// its low byte; `visible` is the console's own show/hide.
CursorStyle CursorStyleFor(std::uint16_t shape, bool visible);

// The DECSCUSR parameter is a blinking style, since the PC's cursor blinks.
int CursorStyleParameter(CursorStyle style);

// The first screen row (or column) a terminal of `terminalSize` shows out of
// `screenSize`, always holding `cursor`; when the cursor allows, the end of
// the screen (`preferEnd`) or its start is shown.
int WindowStart(int screenSize, int terminalSize, int cursor, bool preferEnd);

}  // namespace paglet
