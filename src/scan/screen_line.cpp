#include "scan/screen_line.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace paglet {
namespace {

constexpr char kTab = 9;
// Eighty characters widened: eighty tabs of eight blanks each are the
// widest, since a tab makes nine only after seven other characters.
constexpr std::size_t kWidenedRoom = 8 * kScreenLineWidth;

bool Breaks(char c) { return kBreakCharacters[static_cast<unsigned char>(c)]; }

#if defined(__SSE2__)
// The break characters among the 16 bytes at `p`, one bit a byte: those
// that are no digit and no letter.
unsigned BreakBits(const char* p) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  // x - lo below n as unsigned bytes, by a signed compare of both moved by 128.
  const auto within = [](__m128i x, char lo, char n) {
    return _mm_cmplt_epi8(_mm_sub_epi8(x, _mm_set1_epi8(static_cast<char>(lo ^ 0x80))),
                          _mm_set1_epi8(static_cast<char>(n ^ 0x80)));
  };
  const __m128i digits = within(v, '0', 10);
  const __m128i letters = within(_mm_or_si128(v, _mm_set1_epi8(0x20)), 'a', 26);
  return ~static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(digits, letters))) & 0xFFFFu;
}
#endif

}  // namespace

std::size_t ThroughLastBreak(const char* text, std::size_t k) {
#if defined(__SSE2__)
  for (; k >= 16; k -= 16) {
    const unsigned breaks = BreakBits(text + k - 16);
    if (breaks != 0) return k - 16 + static_cast<std::size_t>(std::bit_width(breaks));
  }
#endif
  for (; k >= 1; --k) {
    if (Breaks(text[k - 1])) return k;
  }
  return 0;
}

namespace {

// Up to the last break character within 80 columns, or 80 when there is none.
std::size_t CutLength(const char* text) {
  const std::size_t k = ThroughLastBreak(text, kScreenLineWidth);
  return k == 0 ? kScreenLineWidth : k;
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

// The column after a tab at 0-based `column` that does not end its piece,
// as TabWidth widens it.
constexpr std::size_t ColumnAfterTab(std::size_t column) {
  return column >= kLastStop ? column + 1 : 8 + (column + 1) / 8 * 8;
}

std::size_t TabWidth(std::size_t p, std::size_t length) {
  if (p == 1) return static_cast<std::size_t>(kTabStops[0] + 1);
  if (p == length) return 0;
  const std::size_t stop = 7 + p / 8 * 8;  // the first 8k + 7 >= p
  return stop > kLastStop ? 1 : stop - p + 2;
}

namespace {

// The tabs of `piece`, at most 80 bytes, one bit a byte: those of its
// first 64 bytes and those of the rest, apart, so that both stay in
// registers.
struct TabBits {
  std::uint64_t first = 0;
  std::uint64_t rest = 0;
};
TabBits TabBitsOf(std::string_view piece) {
  static_assert(kScreenLineWidth <= 128);
  TabBits bits;
  const std::size_t n = piece.size();
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i tabs = _mm_set1_epi8(kTab);
  const auto tabsAt = [&piece, &tabs](std::size_t at) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(piece.data() + at));
    return std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, tabs)))};
  };
  if (n >= 16) {
    for (; i + 16 <= n && i < 64; i += 16) bits.first |= tabsAt(i) << i;
    for (; i + 16 <= n; i += 16) bits.rest |= tabsAt(i) << (i - 64);
    // The last 16 bytes again, for the ones after those.
    if (i < n) {
      const std::uint64_t last = tabsAt(n - 16) >> (i + 16 - n);
      if (i < 64) {
        bits.first |= last << i;
      } else {
        bits.rest |= last << (i - 64);
      }
    }
    return bits;
  }
#endif
  for (; i < n; ++i) {
    const std::uint64_t tab = piece[i] == kTab;
    if (i < 64) {
      bits.first |= tab << i;
    } else {
      bits.rest |= tab << (i - 64);
    }
  }
  return bits;
}

// The screen line cut from the front of `piece`, at most 80 bytes of a
// file line, measured without making the text: the widened piece's last
// break character within 80 columns always ends a character as read,
// since every widened blank lies by column 72 and is a break character
// too. The bytes between tabs take a column each, so only the tabs are
// visited.
std::size_t MeasuredCut(std::string_view piece) {
  const TabBits tabs = TabBitsOf(piece);
  std::size_t columns = 0;  // those of the bytes before i
  std::size_t i = 0;
  std::size_t at80 = std::string_view::npos;  // the first byte at column 80 or after
  const auto widen = [&](std::uint64_t bits, std::size_t base) {
    for (; bits != 0; bits &= bits - 1) {
      const std::size_t tab = base + static_cast<std::size_t>(std::countr_zero(bits));
      columns += tab - i;
      if (columns >= kScreenLineWidth && at80 == std::string_view::npos) {
        at80 = tab - (columns - kScreenLineWidth);
      }
      // TabWidth's rule: a tab that ends the piece goes, unless it is in
      // the first column.
      const bool goes = tab + 1 == piece.size() && columns != 0;
      columns = goes ? columns : ColumnAfterTab(columns);
      if (columns >= kScreenLineWidth && at80 == std::string_view::npos) at80 = tab + 1;
      i = tab + 1;
    }
  };
  widen(tabs.first, 0);
  widen(tabs.rest, 64);
  columns += piece.size() - i;
  if (columns <= kScreenLineWidth) return piece.size();
  if (at80 == std::string_view::npos) at80 = piece.size() - (columns - kScreenLineWidth);
  // Past 80 columns the tab that ends the piece, which widens to nothing,
  // lies at or after column 80 too.
  return ThroughLastBreak(piece.data(), at80);
}

// The bytes of `pending` the screen line takes as read, before its tabs
// are widened: all of a rest of 80 or fewer.
std::size_t PieceLength(std::string_view pending) {
  return pending.size() <= kScreenLineWidth ? pending.size() : CutLength(pending.data());
}

// CutScreenLine with no text made.
std::size_t MeasuredScreenLineCut(std::string_view pending) {
  return MeasuredCut(pending.substr(0, PieceLength(pending)));
}

}  // namespace

std::size_t CutScreenLine(std::string_view pending, std::string* widened,
                          std::vector<std::size_t>* sources) {
  if (widened == nullptr) return MeasuredScreenLineCut(pending);
  const std::size_t cut = PieceLength(pending);
  const std::string_view piece = pending.substr(0, cut);
  if (piece.find(kTab) == std::string_view::npos) {
    widened->assign(piece);
    if (sources != nullptr) {
      sources->resize(cut);
      for (std::size_t i = 0; i < cut; ++i) (*sources)[i] = i;
    }
    return cut;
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
  return line.find(kTab) == std::string_view::npos ? TabFreeScreenLinesOf(line)
                                                   : TabbedScreenLinesOf(line);
}

std::size_t TabbedScreenLinesOf(std::string_view line) {
  std::size_t lines = 0;
  do {
    line.remove_prefix(MeasuredScreenLineCut(line));
    ++lines;
  } while (!line.empty());
  return lines;
}

}  // namespace paglet
