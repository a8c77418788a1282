#pragma once
// What every cutter of lines shares: the display, the end-of-file scan and
// printing break a long line at the same characters.

#include <cstddef>
#include <vector>

namespace paglet {

// The bytes of the file line that rawLine stands for but no longer holds:
// the tab removed from the end of a piece whose widened rest went back into
// rawLine. Each is the index in rawLine of the character it stood before
// (rawLine's length when it stood after the last one), in ascending order.
using DroppedBytes = std::vector<std::size_t>;

// Letters and digits are the only characters a line is never broken after.
constexpr bool IsBreakCharacter(unsigned char c) {
  const bool digit = c >= '0' && c <= '9';
  const bool upper = c >= 'A' && c <= 'Z';
  const bool lower = c >= 'a' && c <= 'z';
  return !(digit || upper || lower);
}

}  // namespace paglet
