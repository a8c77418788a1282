#include <gtest/gtest.h>

#include "dos/wildcard.h"

namespace paglet {
namespace {

struct WildcardCase {
  const char* pattern;
  const char* name;
  bool matches = false;
};

TEST(Wildcard, EightAndThreePositions) {
  const WildcardCase cases[] = {
      {"*.*", "A.TXT", true},
      {"*.*", "README", true},
      {"*.TXT", "NOTES.TXT", true},
      {"*.TXT", "NOTES.TX", false},
      {"*.txt", "NOTES.TXT", true},
      {"notes.*", "NOTES.DOC", true},
      {"A?.TXT", "AB.TXT", true},
      {"A?.TXT", "ABC.TXT", false},
      {"????????.???", "ABCDEFGH.TXT", true},
      {"*.", "README", true},
      {"*.", "A.TXT", false},
      {"NOTES.TXT", "NOTES.TXT", true},
      {"NOTES.TXT", "NOTES.TX", false},
      {"N*S.TXT", "NEWS.TXT", true},  // What follows "*" in its part is never looked at.
      {"N*S.TXT", "NOTE.TXT", true},
      {"LONGNAME1*.TXT", "LONGNAME.TXT", true},  // A name part is 8 positions.
      {"*.T*", "A.TXT", true},
      {"*.T*", "A.DOC", false},
  };
  for (const WildcardCase& c : cases) {
    EXPECT_EQ(MatchesWildcard(c.pattern, c.name), c.matches) << c.pattern << " against " << c.name;
  }
}

// FCB matching pads the name to 8 and the extension to 3 positions, so "*"
// alone fills only the name part: it keeps to names without an extension.
TEST(Wildcard, StarAloneDoesNotMatchANameWithAnExtension) {
  EXPECT_FALSE(MatchesWildcard("*", "TEST.EXE"));
  EXPECT_TRUE(MatchesWildcard("*", "TEST"));
}

// "?" matches a blank position too, so it also matches a shorter name.
TEST(Wildcard, QuestionMarkMatchesABlankPosition) {
  EXPECT_TRUE(MatchesWildcard("A?.TXT", "A.TXT"));
  EXPECT_TRUE(MatchesWildcard("A.T??", "A.T"));
}

}  // namespace
}  // namespace paglet
