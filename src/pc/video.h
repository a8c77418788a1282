#pragma once
// Video memory of the emulated PC: two display pages of 80x25 cells.

#include <array>
#include <cstdint>

namespace paglet {

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;

// The BIOS's 0-based column and row. Console operations take 1-based rows and
// columns; keeping this a distinct type stops the two from being swapped.
struct BiosPos {
  int column = 0;
  int row = 0;
  friend bool operator==(const BiosPos&, const BiosPos&) = default;
};

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 7;
  friend bool operator==(const Cell&, const Cell&) = default;
};

struct VideoPage {
  std::array<Cell, kScreenColumns * kScreenRows> cells{};
  BiosPos cursor;

  Cell& At(BiosPos p) { return cells[p.row * kScreenColumns + p.column]; }
  const Cell& At(BiosPos p) const { return cells[p.row * kScreenColumns + p.column]; }
};

inline constexpr std::uint16_t kCursorHidden = 0x2000;
inline constexpr std::uint8_t kColourTextMode = 3;
inline constexpr std::uint8_t kMonochromeTextMode = 7;

struct Video {
  std::array<VideoPage, 2> pages{};  // Page 0 is shown; page 1 never is.
  std::uint16_t cursorShape = 0x0607;
  bool cursorVisible = true;  // The console shows and hides it apart from the shape.
  std::uint8_t mode = kColourTextMode;
};

}  // namespace paglet
