#pragma once
// Cutting the front of a file line into one screen line of at most 80 columns.

#include <cstddef>
#include <string>
#include <vector>

namespace paglet {

using Text = std::string;  // CP437

// The bytes of the file line that rawLine stands for but no longer holds:
// the tab removed from the end of a piece whose widened rest went back into
// rawLine. Each is the index in rawLine of the character it stood before
// (rawLine's length when it stood after the last one), in ascending order.
using DroppedBytes = std::vector<std::size_t>;

// Every form feed of a line just read becomes code 2.
void SubstituteFormFeeds(Text& line);
// Letters and digits are the only characters a line is never broken after.
bool IsBreakCharacter(unsigned char c);
void LayOutPiece(Text& rawLine, DroppedBytes& dropped, Text& piece, bool returns);

}  // namespace paglet
