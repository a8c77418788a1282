#pragma once
// The page and line state of the document on show.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/line_breaks.h"
#include "core/page_starts.h"
#include "fileio/channels.h"
#include "fileio/text_encoding.h"
#include "fileio/text_formatting.h"
#include "pc/text.h"

namespace paglet {

// The status message field, columns 65-80 of row 25; ShowStatusField
// writes it from kMessageColumn, two columns before it.
inline constexpr int kMessageFieldColumn = 65;
inline constexpr std::size_t kMessageCells = 16;
inline constexpr int kMessageColumn = kMessageFieldColumn - 2;

struct ViewState {
  int fileNumber = kViewedFileChannel;  // It is kViewedFileChannel or kHelpChannel.
  Text baseName;
  std::int32_t pageIndex = 0;
  int screenRow = 1;  // The 0-based screen row of the line being written.
  int outColumn = 0;
  Text rawLine;
  ByteWidths lineWidths{};  // The file bytes of each character of the line.
  // Formatted text: each character's style, and the style in force where
  // the next line is read; the piece's characters' styles.
  LineStyles lineStyles;
  Text piece;
  std::vector<TextStyle> pieceStyles;
  // A UTF-8 file's own characters, one for each cell of the line and of the
  // piece, for a listener; empty for other text.
  std::u32string lineChars;
  std::u32string pieceChars;
  int lineEndBytes = 0;  // The line-end bytes consumed after the line now in rawLine.
  int textAttr = 5;
  // A search found its text: the lines that hold it are written in swapped
  // colours.
  bool highlightMatches = false;
  // The line now in rawLine holds the search text, or no search is
  // highlighted.
  bool lineMatches = true;
  bool stopRequest = false;
  std::array<Text, kPageLines> pageLines{};
  Text messageText;                 // The text the status message field last received.
  std::int64_t lengthShown_K = -1;  // The figure of "Len:" on row 1.
};

}  // namespace paglet
