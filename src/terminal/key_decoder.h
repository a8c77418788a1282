#pragma once
// Turns the bytes a terminal sends for its keys into DOS key codes.
//
// The decoder reads xterm-style sequences by their structure (CSI and SS3
// with modifier parameters, plus the rxvt and Linux console forms), so it
// needs no terminfo: tmux and xterm send the same bytes whatever TERM says.

#include <cstddef>
#include <string_view>

#include "pc/keys.h"

namespace paglet {

struct DecodedKey {
  enum class Kind {
    Key,       // The first `length` bytes make the DOS key code `key`.
    Dropped,   // The first `length` bytes are a key DOS has no code for.
    NeedMore,  // The bytes so far begin a sequence, and more must come.
  };
  Kind kind = Kind::NeedMore;
  std::size_t length = 0;
  Key key;
};

// Decodes the key at the start of `bytes` (not empty). `moreMayFollow` is
// true while the rest of a sequence may still be on its way; once it is
// false, an escape on its own is the Escape key and an unfinished sequence
// is dropped.
DecodedKey DecodeKey(std::string_view bytes, bool moreMayFollow);

}  // namespace paglet
