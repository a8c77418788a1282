#pragma once
// Cutting the front of a file line into one screen line of at most 80 columns.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "core/line_breaks.h"

namespace paglet {

using Text = std::string;  // CP437

// The 0-based columns a tab widens to: every eighth, the last before column 72.
inline constexpr std::array<int, 9> kTabStops = {7, 15, 23, 31, 39, 47, 55, 63, 71};

// Every form feed of a line just read becomes code 2.
void SubstituteFormFeeds(Text& line);
void LayOutPiece(Text& rawLine, DroppedBytes& dropped, Text& piece, bool returns);

}  // namespace paglet
