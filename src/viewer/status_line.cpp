#include "viewer/status_line.h"

#include <algorithm>
#include <utility>

namespace paglet {
namespace {

constexpr int kStatusRow = 25;
constexpr int kBytesColumn = 15;
constexpr int kPercentEnd = 35;
constexpr int kFiguresEnd = 39;  // "File: " begins at column 40.
constexpr std::size_t kNameCells = 12;
constexpr int kLengthColumn = 70;
constexpr std::size_t kLengthFieldCells = 11;  // The field covers columns 70-80.

int EndOf(int column, const Text& text) { return column + static_cast<int>(text.size()) - 1; }

}  // namespace

Text NameField(std::string_view baseName) {
  Text name(baseName.substr(0, kNameCells));
  name.resize(kNameCells, ' ');
  return name;
}

std::int64_t Percentage(std::int64_t position, std::int64_t length) {
  if (length <= 0 || position <= 0) return 0;
  // The next byte of a file read to its end lies one past it: a file of
  // 100 bytes or fewer would otherwise show more than 100.
  if (position >= length) return 100;
  // Multiplying position by 100 overflows 32 bits past 21 MB, and 64 bits
  // too for the largest files: position's share is added up a hundred times
  // instead, and the sum never reaches twice the length.
  const auto part = static_cast<std::uint64_t>(position);
  const auto whole = static_cast<std::uint64_t>(length);
  std::int64_t percent = 0;
  std::uint64_t carried = 0;
  for (int i = 0; i < 100; ++i) {
    carried += part;
    if (carried >= whole) {
      carried -= whole;
      ++percent;
    }
  }
  return percent;
}

int PercentColumn(std::int64_t percentage) {
  if (percentage < 10) return kPercentEnd;
  if (percentage >= 100) return kPercentEnd - 2;
  return kPercentEnd - 1;
}

Text StatusFigures::Row() const {
  Text row(static_cast<std::size_t>(kFiguresEnd - 1), ' ');
  for (const auto& [column, text] : {std::pair{pageColumn, &page}, std::pair{bytesColumn, &bytes},
                                     std::pair{percentColumn, &percent}}) {
    row.replace(static_cast<std::size_t>(column - 2), text->size(), *text);
  }
  return row;
}

StatusFigures LayOutStatusFigures(std::int64_t page, std::int64_t position,
                                  std::int64_t percentage) {
  StatusFigures f;
  f.page = "Page: " + LongToText(page);
  f.bytes = "Bytes: " + LongToText(position);
  f.percent = LongToText(percentage) + "%";
  f.bytesColumn = std::max(kBytesColumn, EndOf(f.pageColumn, f.page) + 2);
  f.percentColumn = std::max(PercentColumn(percentage), EndOf(f.bytesColumn, f.bytes) + 2);
  // One blank must stay before "File: ".
  if (EndOf(f.percentColumn, f.percent) < kFiguresEnd) return f;

  f.page = "P:" + LongToText(page);
  f.bytes = "B:" + LongToText(position);
  f.bytesColumn = EndOf(f.pageColumn, f.page) + 2;
  f.percentColumn = EndOf(f.bytesColumn, f.bytes) + 2;
  return f;
}

void WriteLengthField(Paglet& p, std::int64_t length) {
  const std::int64_t size_K = length / 1024;
  p.view.lengthShown_K = size_K;
  // A figure, heard only through the information key.
  const HearingScope unheard(p.console.pc(), Hearing::Never);
  p.console.MoveCursor(1, 70);
  if (size_K < kNoLengthFrom_K) p.console.WriteLine("Len: " + LongToText(size_K) + "K  ");
}

void FollowLength(Paglet& p) {
  p.files.Recheck(p.view.fileNumber);
  const std::int64_t size_K = p.Check(p.files.Length(p.view.fileNumber), 0) / 1024;
  std::int64_t& shown_K = p.view.lengthShown_K;
  const bool blankBoth = size_K >= kNoLengthFrom_K && shown_K >= kNoLengthFrom_K;
  if (size_K == shown_K || blankBoth) return;
  shown_K = size_K;
  const HearingScope unheard(p.console.pc(), Hearing::Never);
  Text field = size_K < kNoLengthFrom_K ? "Len: " + LongToText(size_K) + "K" : Text{};
  field.resize(kLengthFieldCells, ' ');
  int row = 1;
  p.console.PutTextAttr(kLengthColumn, row, field, kReverseVideo);
}

void WriteOpeningStatus(Paglet& p) {
  Console& con = p.console;
  const int file = p.view.fileNumber;
  const std::int64_t position = p.Check(p.files.Position(file), 1);
  const std::int64_t percent = Percentage(position, p.Check(p.files.Length(file), 0));

  con.SetColours(0, 7);
  con.MoveCursor(kStatusRow, 2);
  {
    const HearingScope unheard(con.pc(), Hearing::Never);
    con.WriteText(LayOutStatusFigures(0, 0, percent).Row());
  }
  con.WriteText("File: ");

  if (p.settings.helpMode) {
    con.ShowStatusField(kHelpField, kNameFieldStart);
  } else {
    con.MoveCursor(kStatusRow, kNameFieldColumn);
    con.WriteText(NameField(p.view.baseName));
  }
}

void UpdateStatusLine(Paglet& p) {
  Console& con = p.console;
  const int file = p.view.fileNumber;
  con.SetColours(0, 7);
  // All three fields are written at once, so that nothing of longer figures
  // before stays behind.
  const std::int64_t position = p.Check(p.files.Position(file), 1);
  const std::int64_t percent = Percentage(position, p.Check(p.files.Length(file), 0));
  con.MoveCursor(kStatusRow, 2);
  // The figures change at every page: they are heard through the
  // information key only.
  const HearingScope unheard(con.pc(), Hearing::Never);
  con.WriteText(
      LayOutStatusFigures(static_cast<std::int64_t>(p.view.pageIndex) + 1, position, percent)
          .Row());
  con.SetColours(p.program.normalFg, p.program.normalBg);
}

}  // namespace paglet
