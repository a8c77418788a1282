/*
 * Checks how text is compared when searching: first with a table of chosen cases, then with many
 * random texts. The random test asks Holds and a simple character-by-character search the same
 * question and expects the same answer. Both use the folding's own character mapping, so that test
 * is about finding places, while the table pins down the mapping itself.
 */
#include "search/text_folding.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

namespace paglet {
namespace {

TEST(TextFolding, ComparesLettersAToZWithoutCaseAndAFormFeedAsCodeTwo) {
  const struct {
    const char* text;
    const char* part;
    bool exactCase;
    bool holds;
  } cases[] = {
      {"a NeEdLe here", "needle", false, true},
      {"a NeEdLe here", "needle", true, false},
      {"a needle here", "needle", true, true},
      {"x\fy", "x\x02y", false, true},
      {"x\x02y", "x\fy", true, true},
      {"caf\x82 au lait", "CAF\x82", false, true},
      {"caf\x82", "CAF\x90", false, false},  // An e acute is no letter a to z.
      {"anything", "", false, true},
      {"", "a", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.part);
    EXPECT_EQ(TextFolding(c.exactCase).Holds(c.text, c.part), c.holds);
  }
}

// Holds looks at 16 places at once: the part at every place in texts of
// every length around those blocks, against a plain comparison.
TEST(TextFolding, FindsThePartWhereverItLies) {
  // The fixed seed gives the same texts on every run, so a failure can be repeated.
  std::mt19937 random(3);
  // With just seven characters, short parts turn up often, and letter case and the form feed's
  // match with code 2 are exercised constantly.
  const std::string alphabet = "aAbB\f\x02 ";
  for (const bool exactCase : {false, true}) {
    const TextFolding fold(exactCase);
    const auto plain = [&fold](std::string_view text, std::string_view part) {
      // Adding the part's size to i, rather than subtracting it from the text's, keeps the
      // unsigned arithmetic from wrapping when the part is longer.
      for (std::size_t i = 0; i + part.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < part.size() && fold(static_cast<unsigned char>(text[i + k])) ==
                                      fold(static_cast<unsigned char>(part[k]))) {
          ++k;
        }
        if (k == part.size()) return true;
      }
      return part.empty();
    };
    for (int round = 0; round < 20000; ++round) {
      // Lengths run from 0 to 69, so texts fall short of one block of 16, fill up to four, or
      // leave a remainder.
      std::string text(random() % 70, ' ');
      for (char& c : text) c = alphabet[random() % alphabet.size()];
      std::string part(1 + random() % 5, ' ');
      for (char& c : part) c = alphabet[random() % alphabet.size()];
      ASSERT_EQ(fold.Holds(text, part), plain(text, part)) << text << " / " << part;
    }
  }
}

}  // namespace
}  // namespace paglet
