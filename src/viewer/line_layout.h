#pragma once
// Cutting the front of a file line into one screen line of at most 80 columns.

#include <cstddef>
#include <string>
#include <vector>

#include "core/line_breaks.h"

namespace paglet {

using Text = std::string;  // CP437

// Every form feed of a line just read becomes code 2.
void SubstituteFormFeeds(Text& line);
void LayOutPiece(Text& rawLine, DroppedBytes& dropped, Text& piece, bool returns);

}  // namespace paglet
