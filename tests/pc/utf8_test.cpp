#include <gtest/gtest.h>

#include <string>

#include "pc/cp437.h"

namespace paglet {
namespace {

using Kind = Utf8Sequence::Kind;

TEST(DecodeUtf8Test, OnlyTheShortestFormOfACharacterIsOne) {
  const struct {
    const char* name;
    std::string bytes;
    Kind kind;
    char32_t c;
    std::size_t length;
  } cases[] = {
      {"ASCII", "A!", Kind::Character, U'A', 1},
      {"two bytes", "\xC3\xA9", Kind::Character, U'\u00E9', 2},
      {"three bytes", "\xE2\x94\x80", Kind::Character, U'\u2500', 3},
      {"four bytes", "\xF0\x9F\x98\x80", Kind::Character, U'\U0001F600', 4},
      {"highest two", "\xDF\xBF", Kind::Character, U'\u07FF', 2},
      {"last before surrogates", "\xED\x9F\xBF", Kind::Character, U'\uD7FF', 3},
      {"first after surrogates", "\xEE\x80\x80", Kind::Character, U'\uE000', 3},
      {"highest character", "\xF4\x8F\xBF\xBF", Kind::Character, U'\U0010FFFF', 4},
      // These are overlong forms: "/" in two, three and four bytes, and the
      // longest ones.
      {"overlong slash C0", "\xC0\xAF", Kind::Invalid, 0, 1},
      {"overlong C1", "\xC1\xBF", Kind::Invalid, 0, 1},
      {"overlong slash E0", "\xE0\x80\xAF", Kind::Invalid, 0, 1},
      {"overlong E0 9F", "\xE0\x9F\xBF", Kind::Invalid, 0, 1},
      {"overlong slash F0", "\xF0\x80\x80\xAF", Kind::Invalid, 0, 1},
      {"overlong F0 8F", "\xF0\x8F\xBF\xBF", Kind::Invalid, 0, 1},
      // These are surrogates, alone or as a pair, and what lies past U+10FFFF.
      {"high surrogate", "\xED\xA0\x80", Kind::Invalid, 0, 1},
      {"low surrogate", "\xED\xBF\xBF", Kind::Invalid, 0, 1},
      {"past 10FFFF", "\xF4\x90\x80\x80", Kind::Invalid, 0, 1},
      {"lead F5", "\xF5\x80\x80\x80", Kind::Invalid, 0, 1},
      {"lead FF", "\xFF", Kind::Invalid, 0, 1},
      // These are a lone continuation, and a sequence broken after its valid
      // start.
      {"continuation", "\x80", Kind::Invalid, 0, 1},
      {"broken after lead",
       "\xC3"
       "A",
       Kind::Invalid, 0, 1},
      {"broken after two",
       "\xE2\x94"
       "A",
       Kind::Invalid, 0, 2},
      {"broken after three",
       "\xF0\x9F\x98"
       "A",
       Kind::Invalid, 0, 3},
      // These are cut off by the end of the bytes: more may still arrive.
      {"cut after lead", "\xE2", Kind::Incomplete, 0, 1},
      {"cut after three", "\xF0\x9F\x98", Kind::Incomplete, 0, 3},
      {"cut overlong stays invalid", "\xE0\x80", Kind::Invalid, 0, 1},
  };
  for (const auto& c : cases) {
    const Utf8Sequence got = DecodeUtf8(c.bytes);
    EXPECT_EQ(got.kind, c.kind) << c.name;
    EXPECT_EQ(got.length, c.length) << c.name;
    if (c.kind == Kind::Character) {
      EXPECT_EQ(got.c, c.c) << c.name;
    }
  }
}

TEST(Utf8ToCp437Test, BytesThatAreNotUtf8NeverBecomeTheCharacterTheyImitate) {
  EXPECT_EQ(Utf8ToCp437("a\xC0\xAF"
                        "b"),
            "a??b");
  EXPECT_EQ(Utf8ToCp437("\xE0\x80\x8A"), "???");
  EXPECT_EQ(Utf8ToCp437("caf\xC3\xA9 \xE2\x94\x80"), "caf\x82 \xC4");
  EXPECT_EQ(Utf8ToCp437("\xED\xA0\x80", std::nullopt), std::nullopt);
  EXPECT_EQ(Utf8ToCp437("\xF0\x9F\x98", '_'), "___");
}

}  // namespace
}  // namespace paglet
