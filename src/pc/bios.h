#pragma once
// The video BIOS services (interrupt 10h) that PAGLET uses.

#include <cstdint>

#include "pc/pc.h"

namespace paglet::bios {

// 01h
void SetCursorShape(Pc& pc, std::uint16_t shape);
// 02h and 03h
void SetCursorPos(Pc& pc, int page, BiosPos pos);
BiosPos GetCursorPos(const Pc& pc, int page);
// 08h: the cell under the page's cursor.
Cell ReadCell(const Pc& pc, int page);
// 09h with a count of 1: one cell at the page's cursor, which does not move.
// The watcher hears every write, on either page.
// `source` is the character a text had before it became the cell, for the
// listener; 0: the cell's own glyph.
void WriteCell(Pc& pc, int page, std::uint8_t ch, std::uint8_t attr, char32_t source = 0);

struct VideoModeInfo {
  int columns = kScreenColumns;
  int mode = kColourTextMode;
  int activePage = 0;
};
// 0Fh
VideoModeInfo GetVideoMode(const Pc& pc);

}  // namespace paglet::bios
