#pragma once
// Cutting the front of a file line into one screen line of at most 80 columns.

#include <string>
#include <vector>

#include "fileio/text_formatting.h"
#include "pc/text.h"

namespace paglet {

// Every form feed of a line just read becomes code 2.
void SubstituteFormFeeds(Text& line);
// Cuts the next screen line off the front of rawLine into `piece`, with the
// end mark after the text of the line's last piece when `returns` is on and
// the piece has room. What stays in rawLine is always the line's own bytes,
// as read.
void LayOutPiece(Text& rawLine, Text& piece, bool returns);
// The same for formatted text, whose line's characters have `styles`:
// `pieceStyles` gets the style of each character of the piece (a widened
// tab's blanks take the tab's).
void LayOutPiece(Text& rawLine, Text& piece, bool returns, const LineStyles& styles,
                 std::vector<TextStyle>& pieceStyles);
// The same, and `pieceChars` gets the file's own character of each cell of
// the piece from `lineChars`, the line's (a blank where a tab widened, 0 for
// the end mark), when there are any.
void LayOutPiece(Text& rawLine, Text& piece, bool returns, const LineStyles& styles,
                 std::vector<TextStyle>& pieceStyles, const std::u32string& lineChars,
                 std::u32string& pieceChars);

// Keeps the characters of a line's last `kept` cells and appends those of
// its next piece, `moreCells` long; where either count does not match, no
// characters are kept at all.
void AppendChars(std::u32string& chars, std::size_t kept, const std::u32string& more,
                 std::size_t moreCells);

}  // namespace paglet
