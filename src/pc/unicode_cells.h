#pragma once
// The one screen cell a Unicode character takes in PC text.

#include <cstdint>

namespace paglet {

// The CP437 character that shows `c` in one cell: ASCII as it is, a
// character of CP437's upper half as its code, an obvious look-alike where
// CP437 lacks it (curly quotes, dashes, odd spaces, rounded and heavy box
// lines), and the stand-in 168 for the rest. Never a letter or digit for a
// character beyond ASCII, so line breaking needs no table, and never a
// control code, so no character becomes a line end.
std::uint8_t Cp437Cell(char32_t c);

inline constexpr std::uint8_t kStandInCell = 168;

}  // namespace paglet
