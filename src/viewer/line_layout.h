#pragma once
// Cutting the front of a file line into one screen line of at most 80 columns.

#include <string>
#include <vector>

#include "fileio/text_formatting.h"
#include "pc/text.h"

namespace paglet {

// Every form feed of a line just read becomes code 2.
void SubstituteFormFeeds(Text& line);
// What stays in rawLine is always the line's own bytes, as read.
void LayOutPiece(Text& rawLine, Text& piece, bool returns);
// The same for formatted text, whose line's characters have `styles`:
// `pieceStyles` gets the style of each character of the piece (a widened
// tab's blanks take the tab's).
void LayOutPiece(Text& rawLine, Text& piece, bool returns, const LineStyles& styles,
                 std::vector<TextStyle>& pieceStyles);

}  // namespace paglet
