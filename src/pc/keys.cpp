/*
 * Turns keys into DOS key-code text and back, and upper-cases them.
 */
#include "pc/keys.h"

#include "pc/cp437.h"

namespace paglet {

Text KeyCodeText(Key key) {
  // Tested first, since an extended key is also true as a bool, and its character() is 0.
  if (key.IsExtended()) return Text{'\0', static_cast<char>(key.scan())};
  if (key) return Text(1, key.character());
  return {};
}

Key KeyFromCodeText(std::string_view text) {
  // A lone NUL becomes character 0, not an extended key.
  if (text.size() == 1) return Key::Character(text[0]);
  if (text.size() == 2 && text[0] == '\0')
    return Key::Extended(static_cast<unsigned char>(text[1]));
  return {};
}

Key UpperCaseAz(Key key) {
  if (key.IsExtended())
    return Key::Extended(static_cast<unsigned char>(UpperAz(static_cast<char>(key.scan()))));
  if (key) return Key::Character(UpperAz(key.character()));
  return key;
}

}  // namespace paglet
