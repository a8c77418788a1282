#pragma once
// The figures of the frame: the length field on row 1 and the page, byte,
// percentage and name fields of the status line on row 25.

#include <cstdint>
#include <string_view>

#include "core/paglet.h"

namespace paglet {

// The name field: the document's name in 12 cells from column 47, or
// kHelpField; ShowStatusField writes it from kNameFieldStart.
inline constexpr int kNameFieldColumn = 47;
inline constexpr int kNameFieldStart = kNameFieldColumn - 2;
inline constexpr std::string_view kHelpField = "HELP        ";
// From this size on the length field stays blank.
inline constexpr std::int64_t kNoLengthFrom_K = 1000;

// How far into the file the next unread byte is, in whole percent: 0 for an
// empty file, never above 100. Exact for any 64-bit length.
std::int64_t Percentage(std::int64_t position, std::int64_t length);
// The column of the percentage's first digit, so that it ends at column 35
// beside the "%" at 36.
int PercentColumn(std::int64_t percentage);

// The page, byte and percentage fields of the status line, columns 2-39. Each
// stands at its own column (2, 15, and the percentage ending beside the "%"
// at 36) while the figure before it leaves a blank; a longer figure moves the
// next field right, one blank after it; and where even that would leave no
// blank before "File: " at column 40, the labels shorten to "P:" and "B:" and
// the three follow each other one blank apart. So every figure of a 16 TB
// file stays whole and apart from the next.
struct StatusFigures {
  int pageColumn = 2;
  Text page;  // "Page: 12"
  int bytesColumn = 15;
  Text bytes;  // "Bytes: 4096"
  int percentColumn = 35;
  Text percent;  // "7%"

  // Gives columns 2-39 as they show the three, blanks between.
  Text Row() const;
};
StatusFigures LayOutStatusFigures(std::int64_t page, std::int64_t position,
                                  std::int64_t percentage);

// Writes "Len: " and the size in K from column 70 of row 1; blank from 1000 K
// on.
void WriteLengthField(Paglet& p, std::int64_t length);
// Writes the length field again where the document's length in K is no longer
// the one it shows: input that keeps arriving, a file that shrank or grew.
void FollowLength(Paglet& p);
// Writes the status line as a document opens: page and bytes 0, the
// percentage of the next unread byte, and the name field (or "HELP").
void WriteOpeningStatus(Paglet& p);
// Writes the page, byte and percentage figures at every page end.
void UpdateStatusLine(Paglet& p);
// The name cut or blank-padded to the name field's 12 cells.
Text NameField(std::string_view baseName);

}  // namespace paglet
