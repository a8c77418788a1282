/*
 * Checks that a key and its code text convert into each other without loss, and that ordinary and
 * extended keys stay distinct even when their codes are equal. Upper-casing is then tested through
 * those same two conversions, so it relies on the round trip holding.
 */
#include "pc/keys.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "pc/cp437.h"

namespace paglet {
namespace {

static_assert(std::is_trivially_copyable_v<Key>);

TEST(KeyTest, CodeTextRoundTrips) {
  const struct {
    const char* name;
    Key key;
    // Length and a leading 0 tell the kinds apart: empty is no key, one character an ordinary key,
    // 0 plus a scan code an extended one.
    Text text;
  } cases[] = {
      {"no key", Key{}, ""},
      {"a letter", Key::Character('a'), "a"},
      {"Enter", keys::kEnter, "\r"},
      {"character 0", Key::Character('\0'), Text(1, '\0')},
      {"a CP437 character", Key::Character('\x82'), "\x82"},
      {"PgDn", keys::kPgDn, Text{'\0', 81}},
      {"scan code 0", Key::Extended(0), Text(2, '\0')},
      {"Ctrl+PgUp", keys::kCtrlPgUp, Text{'\0', '\x84'}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeyCodeText(c.key), c.text) << c.name;
    EXPECT_EQ(KeyFromCodeText(c.text), c.key) << c.name;
  }
}

TEST(KeyTest, TextThatIsNotOneKeyCodeIsNoKey) {
  // Two characters need a leading 0, and a valid pair with a third character is refused whole.
  for (const Text& text : {Text("ab"), Text{'\0', 81, 'x'}, Text{'x', '\0'}})
    EXPECT_FALSE(KeyFromCodeText(text)) << text;
}

TEST(KeyTest, AnOrdinaryKeyIsNeverTheExtendedKeyOfTheSameCode) {
  EXPECT_NE(Key::Character('Q'), Key::Extended('Q'));  // 81 is also PgDn's scan code.
  EXPECT_NE(Key::Character('\0'), Key::Extended(0));
  EXPECT_NE(Key::Character('\0'), Key{});
  EXPECT_EQ(Key::Extended(scan::kUp), keys::kUp);

  EXPECT_TRUE(keys::kPgDn.IsExtended());
  EXPECT_EQ(keys::kPgDn.scan(), scan::kPgDn);
  EXPECT_EQ(keys::kPgDn.character(), '\0');
  EXPECT_FALSE(keys::kEscape.IsExtended());
  EXPECT_EQ(keys::kEscape.character(), '\x1b');
  // Truth means a key is present, not that its code is nonzero.
  EXPECT_TRUE(Key::Character('\0'));
  EXPECT_FALSE(Key{});
}

// Upper-casing a key is upper-casing its code text, whose second character
// is an extended key's scan code: a few extended keys turn into others.
TEST(KeyTest, UpperCasingIsThatOfTheCodeText) {
  for (int c = 0; c < 256; ++c) {
    for (const Key key :
         {Key::Character(static_cast<char>(c)), Key::Extended(static_cast<unsigned char>(c))})
      EXPECT_EQ(UpperCaseAz(key), KeyFromCodeText(UpperCaseAz(KeyCodeText(key)))) << c;
  }
  EXPECT_EQ(UpperCaseAz(Key::Character('q')), Key::Character('Q'));
  // Scan code 104 is 'h' as a character; upper-cased it becomes 'H', 72, the scan code of Up.
  EXPECT_EQ(UpperCaseAz(Key::Extended(scan::kAltF1)), keys::kUp);
  EXPECT_EQ(UpperCaseAz(Key{}), Key{});
}

}  // namespace
}  // namespace paglet
