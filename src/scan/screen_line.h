#pragma once
// The display's cut of one screen line from the front of a file line. The
// display, the end-of-file scan and the search all cut by it, so that a
// page is the same page however it is reached.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/line_breaks.h"

namespace paglet {

inline constexpr std::size_t kScreenLineWidth = 80;
// The 0-based column of the last blank that a tab before that column makes.
inline constexpr std::array<int, 9> kTabStops = {7, 15, 23, 31, 39, 47, 55, 63, 71};

// IsBreakCharacter as a table, for the scan's inner loops.
inline constexpr std::array<bool, 256> kBreakCharacters = [] {
  std::array<bool, 256> breaks{};
  for (int c = 0; c < 256; ++c) {
    breaks[static_cast<std::size_t>(c)] = IsBreakCharacter(static_cast<unsigned char>(c));
  }
  return breaks;
}();

// The bytes of `text` up to and with its last break character before `k`,
// or 0 when there is none.
std::size_t ThroughLastBreak(const char* text, std::size_t k);

// How many bytes of `pending` (the part of a file line not yet laid out) the
// next screen line takes; the rest stays pending exactly as it was read, so
// a page that starts there starts at a byte of the file. `widened`, when
// given, receives the screen line's text: tabs widened to the stops, a tab
// that ends it removed, at most 80 characters; `sources`, when given too,
// the position in `pending` of the character each of them comes from.
std::size_t CutScreenLine(std::string_view pending, std::string* widened = nullptr,
                          std::vector<std::size_t>* sources = nullptr);

// How many blanks the tab at 1-based position `p` of a piece of `length`
// characters widens to: up to the first stop t with p - 1 < t; 1 when it
// stays a character (no stop is left), 0 when it goes (it ends the piece).
std::size_t TabWidth(std::size_t p, std::size_t length);

// How many screen lines the file line `line` (line end excluded) takes:
// at least one, for an empty line too.
std::size_t ScreenLinesOf(std::string_view line);
// The same for a line known to hold no tab, and for one known to hold one.
std::size_t TabFreeScreenLinesOf(std::string_view line);
std::size_t TabbedScreenLinesOf(std::string_view line);

}  // namespace paglet
