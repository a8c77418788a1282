#include "scan/screen_line.h"

#include <algorithm>

namespace paglet {
namespace {

constexpr char kTab = 9;
// Eighty characters widened: no tab makes more than eight blanks.
constexpr std::size_t kWidenedRoom = 8 * kScreenLineWidth;

bool Breaks(char c) { return kBreakCharacters[static_cast<unsigned char>(c)]; }

// Up to the last break character within 80 columns, or 80 when there is none.
std::size_t CutLength(const char* text) {
  for (std::size_t k = kScreenLineWidth; k >= 1; --k) {
    if (Breaks(text[k - 1])) return k;
  }
  return kScreenLineWidth;
}

// How many blanks the tab at 1-based position `p` of a piece of `length`
// characters widens to; 1 when it stays a character, 0 when it goes.
std::size_t TabWidth(std::size_t p, std::size_t length) {
  if (p == 1) return static_cast<std::size_t>(kTabStops[0] + 1);
  if (p == length) return 0;
  const auto stop = std::find_if(kTabStops.begin(), kTabStops.end(),
                                 [p](int t) { return static_cast<int>(p) - 1 < t; });
  return stop == kTabStops.end() ? 1 : static_cast<std::size_t>(*stop - static_cast<int>(p) + 2);
}

}  // namespace

std::size_t CutScreenLine(std::string_view pending, std::string* widened) {
  const std::size_t cut =
      pending.size() <= kScreenLineWidth ? pending.size() : CutLength(pending.data());
  const std::string_view piece = pending.substr(0, cut);
  if (piece.find(kTab) == std::string_view::npos) {
    if (widened != nullptr) widened->assign(piece);
    return cut;
  }

  // Tabs are widened left to right, each where the ones before it put it.
  std::array<char, kWidenedRoom> text{};
  std::size_t n = 0;
  bool tabRemoved = false;
  for (std::size_t i = 0; i < cut; ++i) {
    if (piece[i] != kTab) {
      text[n++] = piece[i];
      continue;
    }
    const std::size_t width = TabWidth(n + 1, n + cut - i);
    if (width == 1) {
      text[n++] = kTab;
    } else {
      std::fill_n(text.begin() + static_cast<std::ptrdiff_t>(n), width, ' ');
      n += width;
    }
    tabRemoved = width == 0;
  }
  if (n <= kScreenLineWidth) {
    if (widened != nullptr) widened->assign(text.data(), n);
    return cut;
  }

  // Broken again after widening. What goes back holds no widened blank:
  // they all end by column 72, and the break is no earlier than the last.
  // So it is the piece's last bytes as read, with the tab that ended the
  // piece, which did not end a screen line after all.
  const std::size_t k = CutLength(text.data());
  if (widened != nullptr) widened->assign(text.data(), k);
  return cut - (n - k) - (tabRemoved ? 1 : 0);
}

std::size_t ScreenLinesOf(std::string_view line) {
  if (line.size() <= kScreenLineWidth && line.find(kTab) == std::string_view::npos) return 1;
  std::size_t lines = 0;
  do {
    line.remove_prefix(CutScreenLine(line));
    ++lines;
  } while (!line.empty());
  return lines;
}

}  // namespace paglet
