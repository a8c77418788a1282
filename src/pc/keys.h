#pragma once
// Key codes: one character for an ordinary key, or character 0 followed by
// the scan code for an extended key. Empty means no key.

#include <string>

namespace paglet {

using KeyCode = std::string;

inline KeyCode ExtendedKey(unsigned char scan) { return KeyCode{'\0', static_cast<char>(scan)}; }

namespace scan {
inline constexpr unsigned char kF1 = 59;  // F1..F10 are 59..68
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
inline constexpr unsigned char kShiftF1 = 84;  // Shift+F1..F10 are 84..93
inline constexpr unsigned char kCtrlF1 = 94;   // Ctrl+F1..F10 are 94..103
inline constexpr unsigned char kAltF1 = 104;   // Alt+F1..F10 are 104..113
inline constexpr unsigned char kCtrlLeft = 115;
inline constexpr unsigned char kCtrlRight = 116;
inline constexpr unsigned char kCtrlEnd = 117;
inline constexpr unsigned char kCtrlPgDn = 118;
inline constexpr unsigned char kCtrlHome = 119;
inline constexpr unsigned char kCtrlPgUp = 132;
}  // namespace scan

namespace key {
inline constexpr char kBackspace = 8;
inline constexpr char kTab = 9;
inline constexpr char kEnter = 13;
inline constexpr char kEscape = 27;
inline constexpr char kCtrlC = 3;
}  // namespace key

}  // namespace paglet
