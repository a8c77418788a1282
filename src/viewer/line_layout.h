#pragma once
// Cutting the front of a file line into one screen line of at most 80 columns.

#include <string>

namespace paglet {

using Text = std::string;  // CP437

// Every form feed of a line just read becomes code 2.
void SubstituteFormFeeds(Text& line);
// What stays in rawLine is always the line's own bytes, as read.
void LayOutPiece(Text& rawLine, Text& piece, bool returns);

}  // namespace paglet
