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

// The stops are every eighth column, which TabWidth counts on.
constexpr bool EveryEighth() {
  for (std::size_t j = 0; j < kTabStops.size(); ++j) {
    if (kTabStops[j] != 7 + 8 * static_cast<int>(j)) return false;
  }
  return true;
}
static_assert(EveryEighth());
constexpr std::size_t kLastStop = static_cast<std::size_t>(kTabStops.back());

// How many blanks the tab at 1-based position `p` of a piece of `length`
// characters widens to: up to the first stop t with p - 1 < t; 1 when it
// stays a character (no stop is left), 0 when it goes (it ends the piece).
std::size_t TabWidth(std::size_t p, std::size_t length) {
  if (p == 1) return static_cast<std::size_t>(kTabStops[0] + 1);
  if (p == length) return 0;
  const std::size_t stop = 7 + p / 8 * 8;  // the first 8k + 7 >= p
  return stop > kLastStop ? 1 : stop - p + 2;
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

  // Most lines with tabs still fit once widened: measured first, the text
  // is made only where it is wanted or the widened piece breaks again.
  std::size_t columns = 0;
  for (std::size_t i = 0; i < cut; ++i) {
    columns += piece[i] == kTab ? TabWidth(columns + 1, columns + cut - i) : 1;
  }
  if (columns <= kScreenLineWidth && widened == nullptr) return cut;

  // Tabs are widened left to right, each where the ones before it put it.
  std::array<char, kWidenedRoom> text;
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
