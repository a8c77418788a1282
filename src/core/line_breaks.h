#pragma once
// What every cutter of lines shares: the display, the end-of-file scan and
// printing break a long line at the same characters.

namespace paglet {

// Letters and digits are the only characters a line is never broken after.
constexpr bool IsBreakCharacter(unsigned char c) {
  const bool digit = c >= '0' && c <= '9';
  const bool upper = c >= 'A' && c <= 'Z';
  const bool lower = c >= 'a' && c <= 'z';
  return !(digit || upper || lower);
}

}  // namespace paglet
