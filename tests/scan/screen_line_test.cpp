// The scan's cut, measured from the bits of a rest's first 80 bytes with
// no text made, against the display's, which widens the tabs and breaks
// the text it made. Tabs fall in every column, so that they widen lines
// to just within the screen or just past it, end pieces and stand where a
// piece of 80 bytes is cut.

#include "scan/screen_line.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace paglet {
namespace {

std::string Line(std::mt19937& random) {
  static constexpr std::string_view kBytes = "\t\t\t    abcdefgh01.-";
  const std::size_t length = random() % 4 == 0 ? random() % 200 : 60 + random() % 30;
  std::string line;
  for (std::size_t i = 0; i < length; ++i) line += kBytes[random() % kBytes.size()];
  return line;
}

TEST(CutScreenLine, MeasuresTheCutThatTheWidenedTextGives) {
  std::mt19937 random(7);
  for (int n = 0; n < 50000; ++n) {
    const std::string line = Line(random);
    std::string_view rest = line;
    while (!rest.empty()) {
      std::string widened;
      const std::size_t cut = CutScreenLine(rest, &widened);
      ASSERT_EQ(CutScreenLine(rest), cut) << '[' << rest << ']';
      rest.remove_prefix(cut);
    }
  }
}

}  // namespace
}  // namespace paglet
