#pragma once
// What the viewer tests read off the screen: the frame's attributes, the
// key line's letters and the message field, and the text files they view.

#include <cstdint>
#include <string>

#include "core/settings.h"

namespace paglet::test {

inline constexpr std::uint8_t kFrameAttr = 0x70;      // It is black on light grey.
inline constexpr std::uint8_t kRedLetterAttr = 0x74;  // A key-line letter shows red in it.

// Gives "line 1\n" up to "line n\n", or with `end` after each.
inline std::string Lines(int n, const std::string& end = "\n") {
  std::string text;
  for (int i = 1; i <= n; ++i) text += "line " + std::to_string(i) + end;
  return text;
}

// The column of a key-line letter on row 1.
inline int KeyLineColumn(char letter) {
  return static_cast<int>(std::string(kKeyLine).find(letter)) + 2;
}

// A message as the 16 cells of the message field show it.
inline std::string Padded(std::string text) {
  text.resize(16, ' ');
  return text;
}

}  // namespace paglet::test
