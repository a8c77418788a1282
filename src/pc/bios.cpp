/*
 * Serves the BIOS calls straight from the emulated video memory, where each page keeps its own
 * cursor; cell reads and writes go to the cell under it, so callers position it first.
 */
#include "pc/bios.h"

#include <algorithm>

namespace paglet::bios {
namespace {

BiosPos Clamp(BiosPos p) {
  return {std::clamp(p.column, 0, kScreenColumns - 1), std::clamp(p.row, 0, kScreenRows - 1)};
}

}  // namespace

void SetCursorShape(Pc& pc, std::uint16_t shape) { pc.video.cursorShape = shape; }

void SetCursorPos(Pc& pc, int page, BiosPos pos) { pc.video.pages[page & 1].cursor = Clamp(pos); }

BiosPos GetCursorPos(const Pc& pc, int page) { return pc.video.pages[page & 1].cursor; }

Cell ReadCell(const Pc& pc, int page) {
  const VideoPage& p = pc.video.pages[page & 1];
  return p.At(p.cursor);
}

void WriteCell(Pc& pc, int page, std::uint8_t ch, std::uint8_t attr, char32_t source) {
  VideoPage& p = pc.video.pages[page & 1];
  // Compared before the store, which would make both equal; the attribute is left out, so
  // recolouring alone counts as no change.
  const bool changed = p.At(p.cursor).ch != ch;
  p.At(p.cursor) = Cell{ch, attr};
  Notice(pc,
         ScreenWrite{
             .page = page & 1, .pos = p.cursor, .ch = ch, .changed = changed, .source = source});
  if (pc.watcher) pc.watcher(BiosWrite{page & 1, p.cursor, ch, attr});
}

VideoModeInfo GetVideoMode(const Pc& pc) { return VideoModeInfo{kScreenColumns, pc.video.mode, 0}; }

}  // namespace paglet::bios
