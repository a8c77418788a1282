#include "viewer/status_line.h"

namespace paglet {
namespace {

constexpr int kStatusRow = 25;
constexpr int kBytesColumn = 15;  // "Bytes: " ends the page number's field
constexpr int kPercentEnd = 35;
constexpr std::size_t kNameCells = 12;

// Blanks from the text cursor up to the column before `column`.
void BlanksUpTo(Console& con, int column) {
  const int count = column - con.cursorColumn();
  if (count > 0) con.WriteText(Text(static_cast<std::size_t>(count), ' '));
}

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
  // position * 100 overflows 32 bits past 21 MB, and 64 bits too for the
  // largest files: position's share is added up a hundred times instead,
  // and the sum never reaches twice the length.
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

void WriteLengthField(Paglet& p, std::int64_t length) {
  const std::int64_t size_K = length / 1024;
  p.console.MoveCursor(1, 70);
  if (size_K < kNoLengthFrom_K) p.console.WriteLine("Len: " + LongToText(size_K) + "K  ");
}

void WriteOpeningStatus(Paglet& p) {
  Console& con = p.console;
  const int file = p.view.fileNumber;
  const std::int64_t percent = Percentage(p.files.Position(file), p.files.Length(file));

  con.SetColours(0, 7);
  con.MoveCursor(kStatusRow, 2);
  con.WriteText("Page: 0");
  BlanksUpTo(con, kBytesColumn);
  con.WriteText("Bytes: 0");
  // Right-aligned as at every page end, so a two-digit figure leaves no
  // stray "%" for the next update to strand.
  BlanksUpTo(con, PercentColumn(percent));
  con.WriteText(LongToText(percent) + "%");
  BlanksUpTo(con, 40);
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
  // Each figure is followed by blanks up to the next field, never into it:
  // two blanks alone would leave a digit of page 1000 behind page 1, and a
  // page number of six digits or a byte count of ten (files of a few
  // hundred megabytes) would run into "Bytes: " and the "%".
  con.MoveCursor(kStatusRow, 8);
  con.WriteText(LongToText(static_cast<std::int64_t>(p.view.pageIndex) + 1));
  BlanksUpTo(con, kBytesColumn);
  const std::int64_t position = p.files.Position(file);
  const std::int64_t percent = Percentage(position, p.files.Length(file));
  con.MoveCursor(kStatusRow, 22);
  con.WriteText(LongToText(position));
  BlanksUpTo(con, PercentColumn(percent));
  con.MoveCursor(kStatusRow, PercentColumn(percent));
  con.WriteText(LongToText(percent));
  con.SetColours(p.program.normalFg, p.program.normalBg);
}

}  // namespace paglet
