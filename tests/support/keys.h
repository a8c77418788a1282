#pragma once
// The keys tests press.

#include <ostream>

#include "pc/keys.h"

namespace paglet {

// How a failed expectation shows a key: 'a', #27 for a control character,
// 0;81 for an extended key.
inline void PrintTo(Key key, std::ostream* os) {
  const auto c = static_cast<unsigned char>(key.character());
  if (!key) {
    *os << "no key";
  } else if (key.IsExtended()) {
    *os << "0;" << static_cast<int>(key.scan());
  } else if (c < 32 || c > 126) {
    *os << '#' << static_cast<int>(c);
  } else {
    *os << '\'' << key.character() << '\'';
  }
}

}  // namespace paglet

namespace paglet::test::keys {

using namespace paglet::keys;

// Returns an ordinary key.
constexpr Key Char(char c) { return Key::Character(c); }

}  // namespace paglet::test::keys
