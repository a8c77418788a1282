#include "search/text_folding.h"

#include <gtest/gtest.h>

#include <string>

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
      {"caf\x82", "CAF\x90", false, false},  // e acute is not a letter a to z
      {"anything", "", false, true},
      {"", "a", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.part);
    EXPECT_EQ(TextFolding(c.exactCase).Holds(c.text, c.part), c.holds);
  }
}

}  // namespace
}  // namespace paglet
