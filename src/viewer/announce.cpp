#include "viewer/announce.h"

#include "viewer/status_line.h"

namespace paglet {
namespace {

void Pauses(Console& con, int count) {
  for (int i = 0; i < count; ++i) con.ShortPause();
}

}  // namespace

void AnnounceKeyLine(Paglet& p) {
  Console& con = p.console;
  const BiosPos saved = con.GetCursorPos();
  const int length = static_cast<int>(p.program.keyLine.size());
  for (int i = 1; i <= length; ++i) {
    con.SetCursorPos(BiosPos{i, 0});
    const Cell cell = con.GetCellAtCursor();
    con.PutCharAttr(cell.ch, cell.attr);
    if (cell.ch == ' ') con.ShortPause();
  }
  con.SetCursorPos(saved);
}

void AnnounceStatus(Paglet& p) {
  Console& con = p.console;
  const int file = p.view.fileNumber;
  con.ShortPause();
  const BiosPos saved = con.GetCursorPos();

  const std::int64_t position = p.Check(p.files.Position(file), 1);
  const std::int64_t length = p.Check(p.files.Length(file), 0);
  const std::int64_t percent = Percentage(position, length);
  const StatusFigures figures =
      LayOutStatusFigures(static_cast<std::int64_t>(p.view.pageIndex) + 1, position, percent);

  int row = 25;
  con.SetCursorPos(BiosPos{figures.pageColumn - 1, 24});
  con.PutTextAttr(figures.pageColumn, row, figures.page, kReverseVideo);
  Pauses(con, 3);

  row = 25;
  con.SetCursorPos(BiosPos{figures.bytesColumn - 1, 24});
  con.PutTextAttr(figures.bytesColumn, row, figures.bytes, kReverseVideo);

  con.SetCursorPos(BiosPos{figures.percentColumn - 1, 24});
  Pauses(con, 3);
  con.Announce(LongToText(percent) + " percent");

  const std::int64_t size_K = length / 1024;
  con.SetCursorPos(BiosPos{69, 0});
  if (size_K < kNoLengthFrom_K) {
    Pauses(con, 3);
    row = 1;
    con.PutTextAttr(70, row, "Len: " + LongToText(size_K) + "K", kReverseVideo);
  }
  con.SetCursorPos(saved);
}

}  // namespace paglet
