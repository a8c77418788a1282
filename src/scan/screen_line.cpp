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

}  // namespace

// The stops are every eighth column, which TabWidth counts on.
constexpr bool EveryEighth() {
  for (std::size_t j = 0; j < kTabStops.size(); ++j) {
    if (kTabStops[j] != 7 + 8 * static_cast<int>(j)) return false;
  }
  return true;
}
static_assert(EveryEighth());
constexpr std::size_t kLastStop = static_cast<std::size_t>(kTabStops.back());

std::size_t TabWidth(std::size_t p, std::size_t length) {
  if (p == 1) return static_cast<std::size_t>(kTabStops[0] + 1);
  if (p == length) return 0;
  const std::size_t stop = 7 + p / 8 * 8;  // the first 8k + 7 >= p
  return stop > kLastStop ? 1 : stop - p + 2;
}

std::size_t CutScreenLine(std::string_view pending, std::string* widened,
                          std::vector<std::size_t>* sources) {
  const std::size_t cut =
      pending.size() <= kScreenLineWidth ? pending.size() : CutLength(pending.data());
  const std::string_view piece = pending.substr(0, cut);
  if (piece.find(kTab) == std::string_view::npos) {
    if (widened != nullptr) widened->assign(piece);
    if (sources != nullptr) {
      sources->resize(cut);
      for (std::size_t i = 0; i < cut; ++i) (*sources)[i] = i;
    }
    return cut;
  }

  if (widened == nullptr) {
    // Measured without making the text: the widened piece's last break
    // character within 80 columns always ends a character as read, since
    // every widened blank lies by column 72 and is a break character too.
    std::size_t columns = 0;
    std::size_t throughBreak = 0;  // the bytes up to that break character
    for (std::size_t i = 0; i < cut; ++i) {
      const std::size_t width = piece[i] == kTab ? TabWidth(columns + 1, columns + cut - i) : 1;
      if (width > 0 && columns < kScreenLineWidth && Breaks(piece[i])) throughBreak = i + 1;
      columns += width;
    }
    return columns <= kScreenLineWidth ? cut : throughBreak;
  }

  // Tabs are widened left to right, each where the ones before it put it.
  std::array<char, kWidenedRoom> text;
  std::size_t n = 0;
  bool tabRemoved = false;
  if (sources != nullptr) sources->clear();
  for (std::size_t i = 0; i < cut; ++i) {
    const std::size_t width = piece[i] != kTab ? 1 : TabWidth(n + 1, n + cut - i);
    if (piece[i] != kTab || width == 1) {
      text[n++] = piece[i];
    } else {
      std::fill_n(text.begin() + static_cast<std::ptrdiff_t>(n), width, ' ');
      n += width;
    }
    if (sources != nullptr) sources->insert(sources->end(), width, i);
    tabRemoved = piece[i] == kTab && width == 0;
  }
  if (n <= kScreenLineWidth) {
    widened->assign(text.data(), n);
    return cut;
  }

  // Broken again after widening. What goes back holds no widened blank:
  // they all end by column 72, and the break is no earlier than the last.
  // So it is the piece's last bytes as read, with the tab that ended the
  // piece, which did not end a screen line after all.
  const std::size_t k = CutLength(text.data());
  widened->assign(text.data(), k);
  if (sources != nullptr) sources->resize(k);
  return cut - (n - k) - (tabRemoved ? 1 : 0);
}

std::size_t TabFreeScreenLinesOf(std::string_view line) {
  std::size_t lines = 1;
  for (; line.size() > kScreenLineWidth; ++lines) line.remove_prefix(CutLength(line.data()));
  return lines;
}

std::size_t ScreenLinesOf(std::string_view line) {
  if (line.find(kTab) == std::string_view::npos) return TabFreeScreenLinesOf(line);
  std::size_t lines = 0;
  do {
    line.remove_prefix(CutScreenLine(line));
    ++lines;
  } while (!line.empty());
  return lines;
}

}  // namespace paglet
