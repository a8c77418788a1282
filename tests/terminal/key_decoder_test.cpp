#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace paglet {
namespace {

Key Ext(int scan) { return Key::Extended(static_cast<unsigned char>(scan)); }
Key Ch(char c) { return Key::Character(c); }

struct KeyCase {
  const char* terminal;  // The terminal and the key the bytes come from.
  std::string bytes;
  Key expected;
};

// Every byte string is one whole key, as the terminal writes it at once.
const std::vector<KeyCase> kKeys = {
    {"tmux/xterm PgUp", "\x1b[5~", Ext(73)},
    {"tmux/xterm PgDn", "\x1b[6~", Ext(81)},
    {"tmux Home", "\x1b[1~", Ext(71)},
    {"tmux End", "\x1b[4~", Ext(79)},
    {"xterm Home (cursor mode)", "\x1b[H", Ext(71)},
    {"xterm End (cursor mode)", "\x1b[F", Ext(79)},
    {"xterm Home (application mode)", "\x1bOH", Ext(71)},
    {"xterm End (application mode)", "\x1bOF", Ext(79)},
    {"rxvt Home", "\x1b[7~", Ext(71)},
    {"rxvt End", "\x1b[8~", Ext(79)},
    {"Ins", "\x1b[2~", Ext(82)},
    {"Del", "\x1b[3~", Ext(83)},
    {"Up (cursor mode)", "\x1b[A", Ext(72)},
    {"Down (cursor mode)", "\x1b[B", Ext(80)},
    {"Right (cursor mode)", "\x1b[C", Ext(77)},
    {"Left (cursor mode)", "\x1b[D", Ext(75)},
    {"Up (application mode)", "\x1bOA", Ext(72)},
    {"Left (application mode)", "\x1bOD", Ext(75)},
    {"tmux Ctrl+PgUp", "\x1b[5;5~", Ext(132)},
    {"tmux Ctrl+PgDn", "\x1b[6;5~", Ext(118)},
    {"rxvt Ctrl+PgUp", "\x1b[5^", Ext(132)},
    {"rxvt Ctrl+PgDn", "\x1b[6^", Ext(118)},
    {"xterm Ctrl+Home", "\x1b[1;5H", Ext(119)},
    {"xterm Ctrl+End", "\x1b[1;5F", Ext(117)},
    {"xterm Ctrl+Left", "\x1b[1;5D", Ext(115)},
    {"xterm Ctrl+Right", "\x1b[1;5C", Ext(116)},
    {"rxvt Ctrl+Left", "\x1bOd", Ext(115)},
    {"xterm Shift+Up is Up", "\x1b[1;2A", Ext(72)},
    {"rxvt Shift+Up is Up", "\x1b[a", Ext(72)},
    {"rxvt Shift+PgDn is PgDn", "\x1b[6$", Ext(81)},
    {"F1", "\x1bOP", Ext(59)},
    {"F4", "\x1bOS", Ext(62)},
    {"F5", "\x1b[15~", Ext(63)},
    {"F6", "\x1b[17~", Ext(64)},
    {"F10", "\x1b[21~", Ext(68)},
    {"rxvt F1", "\x1b[11~", Ext(59)},
    {"Linux console F1", "\x1b[[A", Ext(59)},
    {"Linux console F5", "\x1b[[E", Ext(63)},
    {"xterm Shift+F1", "\x1b[1;2P", Ext(84)},
    {"xterm Shift+F3", "\x1b[1;2R", Ext(86)},
    {"xterm Shift+F10", "\x1b[21;2~", Ext(93)},
    {"old xterm Shift+F1", "\x1bO2P", Ext(84)},
    {"xterm Ctrl+F1", "\x1b[1;5P", Ext(94)},
    {"xterm Ctrl+F10", "\x1b[21;5~", Ext(103)},
    {"xterm Alt+F1", "\x1b[1;3P", Ext(104)},
    {"xterm Alt+F10", "\x1b[21;3~", Ext(113)},
    {"Shift+Tab", "\x1b[Z", Ext(15)},
    {"Enter", "\r", Ch(13)},
    {"keypad Enter (application mode)", "\x1bOM", Ch(13)},
    {"Backspace as DEL", "\x7f", Ch(8)},
    {"Backspace as BS", "\x08", Ch(8)},
    {"Tab", "\t", Ch(9)},
    {"Ctrl+C, with no signal", "\x03", Ch(3)},
    {"Ctrl+Space", std::string(1, '\0'), Ext(3)},
    {"Alt+x", "\x1bx", Ext(45)},
    {"Alt+X is Alt+x", "\x1bX", Ext(45)},
    {"Alt+a",
     "\x1b"
     "a",
     Ext(30)},
    {"Alt+m", "\x1bm", Ext(50)},
    {"Alt+1",
     "\x1b"
     "1",
     Ext(120)},
    {"Alt+0",
     "\x1b"
     "0",
     Ext(129)},
    {"Alt+=", "\x1b=", Ext(131)},
    {"letter", "q", Ch('q')},
    {"digit", "7", Ch('7')},
    {"typed e acute", "\xc3\xa9", Ch('\x82')},
    {"typed u umlaut", "\xc3\xbc", Ch('\x81')},
    {"typed pound sign", "\xc2\xa3", Ch('\x9c')},
    {"typed box drawing", "\xe2\x95\x90", Ch('\xcd')},
    {"typed full block", "\xe2\x96\x88", Ch('\xdb')},
};

TEST(KeyDecoder, EveryKeyArrivesAsItsDosCode) {
  for (const KeyCase& c : kKeys) {
    const DecodedKey d = DecodeKey(c.bytes, true);
    EXPECT_EQ(d.kind, DecodedKey::Kind::Key) << c.terminal;
    EXPECT_EQ(d.key, c.expected) << c.terminal;
    EXPECT_EQ(d.length, c.bytes.size()) << c.terminal;
  }
}

TEST(KeyDecoder, KeysThatFollowInTheSameReadAreLeftForTheNextCall) {
  const std::string bytes = "\x1b[5;5~\x1b[A\xc3\xa9q";
  std::vector<Key> keys;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const DecodedKey d = DecodeKey(std::string_view(bytes).substr(pos), true);
    ASSERT_EQ(d.kind, DecodedKey::Kind::Key);
    keys.push_back(d.key);
    pos += d.length;
  }
  EXPECT_EQ(keys, (std::vector<Key>{Ext(132), Ext(72), Ch('\x82'), Ch('q')}));
}

TEST(KeyDecoder, UnknownSequencesAreDroppedWhole) {
  const std::vector<std::string> unknown = {
      "\x1b[23~",      // F11 has no code on the PC keyboard.
      "\x1b[24;5~",    // Nor has Ctrl+F12.
      "\x1b[99~",      // No key is numbered 99.
      "\x1b[1;6P",     // Ctrl+Shift+F1 has no code.
      "\x1b[1;5A",     // Ctrl+Up is an enhanced-keyboard code only.
      "\x1b[3;3~",     // Alt+Del has no code.
      "\x1b[E",        // This is keypad 5.
      "\x1b[?1;2c",    // This is a device attributes reply.
      "\x1b[200~",     // This starts a paste.
      "\x1b[1;2;3A",   // It has too many parameters.
      "\x1bOx",        // This is application keypad 8.
      "\x1b\x1b[A",    // This is rxvt's Alt+Up.
      "\x1b\r",        // Alt+Enter has no code.
      "\x1b!",         // Nor has Alt+!.
      "\xe2\x82\xac",  // The euro sign has no CP437 code.
      "\xe2\x98\xba",  // Nor has a typed smiley, though 1 shows as one.
  };
  for (const std::string& bytes : unknown) {
    const DecodedKey d = DecodeKey(bytes, true);
    EXPECT_EQ(d.kind, DecodedKey::Kind::Dropped) << testing::PrintToString(bytes);
    EXPECT_EQ(d.length, bytes.size()) << testing::PrintToString(bytes);
  }
}

TEST(KeyDecoder, BrokenBytesAreDroppedWithoutSwallowingTheNextKey) {
  struct Case {
    std::string bytes;
    std::size_t dropped;
  };
  const std::vector<Case> cases = {
      {"\x80q", 1},          // A continuation byte stands alone.
      {"\xc3q", 1},          // A lead byte comes without its continuation.
      {"\xff", 1},           // This byte is never valid in UTF-8.
      {"\x1b[5\x1b[6~", 3},  // The next sequence breaks one off.
      {"\x1b[[\x1b", 3},     // The Linux console form is broken off.
      {"\xc0\xa1", 1},       // An overlong "!" has a lead that starts no character.
  };
  for (const Case& c : cases) {
    const DecodedKey d = DecodeKey(c.bytes, true);
    EXPECT_EQ(d.kind, DecodedKey::Kind::Dropped) << testing::PrintToString(c.bytes);
    EXPECT_EQ(d.length, c.dropped) << testing::PrintToString(c.bytes);
  }
}

TEST(KeyDecoder, BeginningsWaitForTheRestWhileMoreMayFollow) {
  for (const std::string bytes :
       {"\x1b", "\x1b[", "\x1b[5", "\x1b[5;", "\x1b[5;5", "\x1bO", "\x1bO2", "\x1b[[", "\x1b\x1b",
        "\x1b\x1b[", "\xe2", "\xe2\x95"}) {
    EXPECT_EQ(DecodeKey(bytes, true).kind, DecodedKey::Kind::NeedMore)
        << testing::PrintToString(bytes);
  }
}

TEST(KeyDecoder, AfterTheEscapeDelayBeginningsEndAsEscapeAltOOrNothing) {
  struct Case {
    std::string bytes;
    DecodedKey::Kind kind;
    std::size_t length;
    Key key;
  };
  const std::vector<Case> cases = {
      {"\x1b", DecodedKey::Kind::Key, 1, Ch(27)},
      {"\x1b\x1b", DecodedKey::Kind::Key, 1, Ch(27)},  // Of Escape twice the second comes next.
      {"\x1bO", DecodedKey::Kind::Key, 2, Ext(24)},    // Alt+Shift+O sends this, DOS's Alt+O.
      {"\x1b[", DecodedKey::Kind::Dropped, 2, {}},
      {"\x1b[5;5", DecodedKey::Kind::Dropped, 5, {}},
      {"\xe2\x95", DecodedKey::Kind::Dropped, 2, {}},
  };
  for (const Case& c : cases) {
    const DecodedKey d = DecodeKey(c.bytes, false);
    EXPECT_EQ(d.kind, c.kind) << testing::PrintToString(c.bytes);
    EXPECT_EQ(d.length, c.length) << testing::PrintToString(c.bytes);
    EXPECT_EQ(d.key, c.key) << testing::PrintToString(c.bytes);
  }
}

TEST(KeyDecoder, AnEndlessSequenceIsDroppedRatherThanWaitedFor) {
  const std::string bytes = "\x1b[" + std::string(40, '1');
  const DecodedKey d = DecodeKey(bytes, true);
  EXPECT_EQ(d.kind, DecodedKey::Kind::Dropped);
  EXPECT_EQ(d.length, bytes.size());
}

}  // namespace
}  // namespace paglet
