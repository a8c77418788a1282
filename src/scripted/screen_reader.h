#pragma once
// Reading the emulated screen back: rows, cells and attributes of both pages,
// 1-based as the console counts them.

#include <string>
#include <vector>

#include "pc/pc.h"

namespace paglet {

Cell CellAt(const Video& video, int row, int column, int page = 0);
// The row's characters in CP437, all 80 of them.
std::string RowText(const Video& video, int row, int page = 0);
std::vector<std::uint8_t> RowAttrs(const Video& video, int row, int page = 0);

// Records every write of the BIOS character stream.
struct BiosStreamRecorder {
  explicit BiosStreamRecorder(Pc& pc);
  std::vector<BiosWrite> writes;
  // The characters written to one page, in order.
  std::string Text(int page) const;
};

}  // namespace paglet
