#include "pc/unicode_cells.h"

#include <gtest/gtest.h>

#include "pc/cp437.h"

namespace paglet {
namespace {

// The line cutting of a UTF-8 file relies on this: a character beyond
// ASCII is a break character and no tab or line end, whatever its cell.
TEST(Cp437Cell, NoCharacterBeyondAsciiBecomesALetterDigitOrControl) {
  for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
    const std::uint8_t cell = Cp437Cell(c);
    const bool alphanumeric = (cell >= '0' && cell <= '9') || (cell >= 'A' && cell <= 'Z') ||
                              (cell >= 'a' && cell <= 'z');
    ASSERT_FALSE(alphanumeric || cell < 32 || cell == 127)
        << std::hex << static_cast<std::uint32_t>(c);
  }
}

TEST(Cp437Cell, CP437HasItsOwnUpperHalfBack) {
  for (int code = 0x80; code < 0xFF; ++code) {
    EXPECT_EQ(Cp437Cell(Cp437Glyph(static_cast<std::uint8_t>(code))), code) << code;
  }
  EXPECT_EQ(Cp437Cell(0x00A0), ' ') << "the no-break space is a blank";
  EXPECT_EQ(Cp437Cell(0x4E00), kStandInCell);
}

// Most characters are looked up at once, the rarer ones in a sorted table.
TEST(Cp437Cell, LookAlikesAreFoundWhereverTheyStand) {
  EXPECT_EQ(Cp437Cell(0x2019), '\'') << "a curly quote";
  EXPECT_EQ(Cp437Cell(0x2501), 0xC4) << "a heavy box line, drawn light";
  EXPECT_EQ(Cp437Cell(0x25FF), kStandInCell);
  EXPECT_EQ(Cp437Cell(0x2713), 0xFB) << "a check mark, as the root sign";
  EXPECT_EQ(Cp437Cell(0x2600), kStandInCell);
  EXPECT_EQ(Cp437Cell(0x10FFFF), kStandInCell);
}

}  // namespace
}  // namespace paglet
