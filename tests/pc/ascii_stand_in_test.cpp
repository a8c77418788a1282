#include <gtest/gtest.h>

#include "pc/cp437.h"

namespace paglet {
namespace {

// Without UTF-8 the end-of-line mark (254) still reads as a mark: "?" stood
// for every glyph ASCII lacks and looked like text that ended in a question.
TEST(AsciiStandInTest, TheEndOfLineMarkHasAStandInOfItsOwn) {
  EXPECT_EQ(Cp437Ascii(254), '$');
  EXPECT_EQ(Cp437Ascii(1), '?');  // This glyph has no stand-in of its own.
  EXPECT_EQ(Cp437Ascii('A'), 'A');
}

}  // namespace
}  // namespace paglet
