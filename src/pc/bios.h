#pragma once
// The video BIOS services (interrupt 10h) that PAGLET uses.

#include <cstdint>

#include "pc/pc.h"

namespace paglet::bios {

// Service 01h. The shape is kept as given, for the back end to draw.
void SetCursorShape(Pc& pc, std::uint16_t shape);
// Services 02h and 03h. A position off the screen is moved to its nearest
// edge, and a page number counts modulo 2, as in every service here that
// takes one.
void SetCursorPos(Pc& pc, int page, BiosPos pos);
BiosPos GetCursorPos(const Pc& pc, int page);
// Service 08h returns the cell under the page's cursor.
Cell ReadCell(const Pc& pc, int page);
// Service 09h with a count of 1 writes one cell at the page's cursor, which
// does not move. The watcher hears every write, on either page. `source` is
// the character a text had before it became the cell, for the listener; 0
// stands for the cell's own glyph.
void WriteCell(Pc& pc, int page, std::uint8_t ch, std::uint8_t attr, char32_t source = 0);

struct VideoModeInfo {
  int columns = kScreenColumns;
  int mode = kColourTextMode;
  int activePage = 0;
};
// Service 0Fh. The active page it reports is always 0.
VideoModeInfo GetVideoMode(const Pc& pc);

}  // namespace paglet::bios
