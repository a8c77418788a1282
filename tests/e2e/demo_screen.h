/*
 * Paints a fixed picture for an 80 by 25 screen through Console. DrawDemo writes its own rows
 * without clearing the others, and ShowKey then rewrites the key row for each key it is given.
 */
#pragma once
// What the screen demo draws, shared by the demo and the tests that compare
// the terminal with it.

#include <string>

#include "console/console.h"

namespace paglet::test {

// DrawDemo writes to neither of these rows.
inline constexpr int kDemoKeyRow = 12;
inline constexpr int kDemoStreamRow = 16;

// Gives the key's bytes as decimal numbers joined by commas. Without the cast, a byte such as 200
// would print as -56 where char is signed.
inline std::string KeyText(Key key) {
  std::string text;
  for (const char c : KeyCodeText(key)) {
    if (!text.empty()) text += ',';
    text += std::to_string(static_cast<unsigned char>(c));
  }
  return text;
}

// Text longer than the width is cut.
inline std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

inline void DrawDemo(Console& console) {
  console.SetColours(0, 7);
  console.MoveCursor(1, 1);
  console.WriteText(Padded(" Screen demo: q ends, c runs the child", 80));

  // Every foreground on black, then white on every background.
  console.MoveCursor(3, 1);
  // Each label is 5 characters, so 16 fill the row; the 8 background labels below take 10 each.
  for (int fg = 0; fg < 16; ++fg) {
    console.SetColours(fg, 0);
    console.WriteText(" F" + std::string(1, "0123456789ABCDEF"[fg]) + "  ");
  }
  console.MoveCursor(4, 1);
  for (int bg = 0; bg < 8; ++bg) {
    console.SetColours(15, bg);
    console.WriteText(" Back " + std::to_string(bg) + "   ");
  }
  int row = 5;
  // 0x9E is the blink bit 0x80, background 1 and foreground 14.
  console.PutTextAttr(1, row, "Blinking yellow on blue", 0x9E);

  // All 256 codes, 64 to a row.
  console.SetColours(7, 0);
  for (int code = 0; code < 256; code += 64) {
    console.MoveCursor(7 + code / 64, 1);
    std::string glyphs;
    for (int c = code; c < code + 64; ++c) glyphs += static_cast<char>(c);
    console.WriteText(glyphs);
  }

  console.MoveCursor(14, 1);
  console.WriteText("Video mode " + std::to_string(console.pc().video.mode));

  row = 25;
  console.PutTextAttr(1, row, Padded(" Status line", 80), 0x70);
}

inline void ShowKey(Console& console, int count, Key key) {
  const std::string text = "Key " + std::to_string(count) + ": " + KeyText(key);
  console.SetColours(7, 0);
  console.MoveCursor(kDemoKeyRow, 1);
  console.WriteText(Padded(text, 40));
  // The padding leaves the cursor past column 40, so it is put back right behind the text: column
  // 11 after "Key 1: 113".
  console.MoveCursor(kDemoKeyRow, 1 + static_cast<int>(text.size()));
}

}  // namespace paglet::test
