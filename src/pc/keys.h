#pragma once
// Keys as DOS reads them: an ordinary key is one character, an extended key
// (the cursor and function keys, Alt with a letter) a scan code.

#include <string_view>

#include "pc/text.h"

namespace paglet {

// One key, or no key. Character 0 is an ordinary key of its own, apart
// from every extended key: a field's text can hold it.
class Key {
 public:
  constexpr Key() = default;  // It makes no key.

  static constexpr Key Character(char c) {
    return Key(Kind::Character, static_cast<unsigned char>(c));
  }
  static constexpr Key Extended(unsigned char scan) { return Key(Kind::Extended, scan); }

  // True when there is a key.
  constexpr explicit operator bool() const { return kind_ != Kind::None; }
  constexpr bool IsExtended() const { return kind_ == Kind::Extended; }
  // The character of an ordinary key; 0 for any other.
  constexpr char character() const {
    return kind_ == Kind::Character ? static_cast<char>(code_) : '\0';
  }
  // The scan code of an extended key; 0 for any other.
  constexpr unsigned char scan() const { return kind_ == Kind::Extended ? code_ : 0; }

  friend constexpr bool operator==(Key, Key) = default;

 private:
  enum class Kind : unsigned char { None, Character, Extended };
  constexpr Key(Kind kind, unsigned char code) : kind_(kind), code_(code) {}

  Kind kind_ = Kind::None;
  unsigned char code_ = 0;
};

// The key's DOS key code as text: one character, or NUL and the scan code;
// empty for no key.
Text KeyCodeText(Key key);

// The key whose code `text` is; no key for text that is not exactly one
// key code.
Key KeyFromCodeText(std::string_view text);

// The key with a-z upper-cased, in the scan code of an extended key too, as
// upper-casing its code text does: Alt+F1's 104, an "h", becomes 72, Up.
Key UpperCaseAz(Key key);

namespace scan {
inline constexpr unsigned char kF1 = 59;  // F1 to F10 are 59 to 68.
inline constexpr unsigned char kHome = 71;
inline constexpr unsigned char kUp = 72;
inline constexpr unsigned char kPgUp = 73;
inline constexpr unsigned char kLeft = 75;
inline constexpr unsigned char kRight = 77;
inline constexpr unsigned char kEnd = 79;
inline constexpr unsigned char kDown = 80;
inline constexpr unsigned char kPgDn = 81;
inline constexpr unsigned char kIns = 82;
inline constexpr unsigned char kDel = 83;
inline constexpr unsigned char kShiftF1 = 84;  // Shift+F1 to F10 are 84 to 93.
inline constexpr unsigned char kCtrlF1 = 94;   // Ctrl+F1 to F10 are 94 to 103.
inline constexpr unsigned char kAltF1 = 104;   // Alt+F1 to F10 are 104 to 113.
inline constexpr unsigned char kCtrlLeft = 115;
inline constexpr unsigned char kCtrlRight = 116;
inline constexpr unsigned char kCtrlEnd = 117;
inline constexpr unsigned char kCtrlPgDn = 118;
inline constexpr unsigned char kCtrlHome = 119;
inline constexpr unsigned char kCtrlPgUp = 132;
}  // namespace scan

// The keys the program names.
namespace keys {
inline constexpr Key kBackspace = Key::Character(8);
inline constexpr Key kTab = Key::Character(9);
inline constexpr Key kEnter = Key::Character(13);
inline constexpr Key kEscape = Key::Character(27);
inline constexpr Key kCtrlC = Key::Character(3);
inline constexpr Key kUp = Key::Extended(scan::kUp);
inline constexpr Key kDown = Key::Extended(scan::kDown);
inline constexpr Key kLeft = Key::Extended(scan::kLeft);
inline constexpr Key kRight = Key::Extended(scan::kRight);
inline constexpr Key kHome = Key::Extended(scan::kHome);
inline constexpr Key kEnd = Key::Extended(scan::kEnd);
inline constexpr Key kPgUp = Key::Extended(scan::kPgUp);
inline constexpr Key kPgDn = Key::Extended(scan::kPgDn);
inline constexpr Key kIns = Key::Extended(scan::kIns);
inline constexpr Key kDel = Key::Extended(scan::kDel);
inline constexpr Key kCtrlPgUp = Key::Extended(scan::kCtrlPgUp);
inline constexpr Key kCtrlPgDn = Key::Extended(scan::kCtrlPgDn);
}  // namespace keys

}  // namespace paglet
