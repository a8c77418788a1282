/*
 * Reads cells back from the video pages by position, and separately keeps the BIOS writes in the
 * order they came.
 */
#include "scripted/screen_reader.h"

namespace paglet {

Cell CellAt(const Video& video, int row, int column, int page) {
  // Column goes first and both count from 0: row 1, column 80 becomes {79, 0}.
  return video.pages[page].At(BiosPos{column - 1, row - 1});
}

std::string RowText(const Video& video, int row, int page) {
  std::string text;
  for (int column = 1; column <= kScreenColumns; ++column) {
    text += static_cast<char>(CellAt(video, row, column, page).ch);
  }
  return text;
}

std::vector<std::uint8_t> RowAttrs(const Video& video, int row, int page) {
  std::vector<std::uint8_t> attrs;
  for (int column = 1; column <= kScreenColumns; ++column) {
    attrs.push_back(CellAt(video, row, column, page).attr);
  }
  return attrs;
}

BiosStreamRecorder::BiosStreamRecorder(Pc& pc) {
  // The callback holds this recorder's address, so the recorder must neither move nor die while pc
  // can still call it.
  pc.watcher = [this](const BiosWrite& w) { writes.push_back(w); };
}

std::string BiosStreamRecorder::Text(int page) const {
  std::string text;
  for (const BiosWrite& w : writes) {
    if (w.page == page) text += static_cast<char>(w.ch);
  }
  return text;
}

}  // namespace paglet
