#pragma once
// The keys tests press, as the DOS key codes PAGLET reads.

#include "pc/keys.h"

namespace paglet::test::keys {

inline const KeyCode kEnter(1, key::kEnter);
inline const KeyCode kEscape(1, key::kEscape);
inline const KeyCode kUp = ExtendedKey(scan::kUp);
inline const KeyCode kDown = ExtendedKey(scan::kDown);
inline const KeyCode kLeft = ExtendedKey(scan::kLeft);
inline const KeyCode kRight = ExtendedKey(scan::kRight);
inline const KeyCode kHome = ExtendedKey(scan::kHome);
inline const KeyCode kEnd = ExtendedKey(scan::kEnd);
inline const KeyCode kPgUp = ExtendedKey(scan::kPgUp);
inline const KeyCode kPgDn = ExtendedKey(scan::kPgDn);
inline const KeyCode kCtrlPgUp = ExtendedKey(scan::kCtrlPgUp);
inline const KeyCode kCtrlPgDn = ExtendedKey(scan::kCtrlPgDn);
inline const KeyCode kIns = ExtendedKey(scan::kIns);
inline const KeyCode kDel = ExtendedKey(scan::kDel);

// An ordinary key.
inline KeyCode Char(char c) { return KeyCode(1, c); }

}  // namespace paglet::test::keys
