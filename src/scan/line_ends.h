#pragma once
// Finding what ends a file line, 16 or 64 bytes at a time: CR and LF end
// it, Ctrl+Z ends the text, and a tab sends the line to the full layout.

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace paglet {

inline constexpr char kCr = 13;
inline constexpr char kLf = 10;
inline constexpr char kCtrlZ = 26;
inline constexpr char kTabCharacter = 9;

// The first CR or LF in [p, end), or end.
const char* FirstLineEnd(const char* p, const char* end);

// Where the next file line starts after the line end at `e`, a CR or LF
// before `end`: a CR and the LF after it end a line together, any other CR
// or LF alone. A CR that is the last byte read takes no LF that may follow.
inline const char* AfterLineEnd(const char* e, const char* end) {
  return *e == kCr && e + 1 < end && e[1] == kLf ? e + 2 : e + 1;
}

// The bits set in `x`. std::popcount is a library call on the baseline
// x86-64 this is built for, and this runs once for every 64 bytes.
inline int CountBits(std::uint64_t x) {
  x -= (x >> 1) & 0x5555555555555555;
  x = (x & 0x3333333333333333) + ((x >> 2) & 0x3333333333333333);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0F;
  return static_cast<int>((x * 0x0101010101010101) >> 56);
}

// The line ends of 64 bytes, one bit a byte: a LF, and a CR that no LF
// follows (`next` is the byte after them); the bits of the text's end
// (Ctrl+Z) and of tabs apart.
struct LineEndBits {
  std::uint64_t ends = 0;
  std::uint64_t tabs = 0;
  std::uint64_t textEnds = 0;
};
// Inline: it runs once for every 64 bytes of the text.
inline LineEndBits LineEndBitsAt(const char* w, char next) {
  std::uint64_t lf = 0;
  std::uint64_t cr = 0;
  std::uint64_t tab = 0;
  std::uint64_t z = 0;
#if defined(__SSE2__)
  const __m128i lfs = _mm_set1_epi8(kLf);
  const __m128i crs = _mm_set1_epi8(kCr);
  const __m128i zs = _mm_set1_epi8(kCtrlZ);
  const __m128i tabs = _mm_set1_epi8(kTabCharacter);
  const auto load = [w](int i) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + 16 * i));
  };
  const __m128i v[4] = {load(0), load(1), load(2), load(3)};
  const auto bits = [&v](auto hit) {
    std::uint64_t mask = 0;
    for (int i = 0; i < 4; ++i) {
      mask |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(hit(v[i])))} << (16 * i);
    }
    return mask;
  };
  lf = bits([&](__m128i x) { return _mm_cmpeq_epi8(x, lfs); });
  cr = bits([&](__m128i x) { return _mm_cmpeq_epi8(x, crs); });
  tab = bits([&](__m128i x) { return _mm_cmpeq_epi8(x, tabs); });
  z = bits([&](__m128i x) { return _mm_cmpeq_epi8(x, zs); });
#else
  for (int i = 0; i < 64; ++i) {
    const std::uint64_t bit = std::uint64_t{1} << i;
    if (w[i] == kLf) lf |= bit;
    if (w[i] == kCr) cr |= bit;
    if (w[i] == kTabCharacter) tab |= bit;
    if (w[i] == kCtrlZ) z |= bit;
  }
#endif
  const std::uint64_t lfAfter = (lf >> 1) | (next == kLf ? std::uint64_t{1} << 63 : 0);
  return {lf | (cr & ~lfAfter), tab, z};
}

// The CR, LF, Ctrl+Z and tab characters of a run of bytes, found 64 at a
// time and handed out in order.
class LineStops {
 public:
  LineStops(const char* begin, const char* end);

  // The first of them at or after `p`, or the end. Calls come with `p`
  // never decreasing.
  const char* From(const char* p);

 private:
  std::uint64_t MaskAt(const char* w) const;

  const char* end_ = nullptr;
  const char* window_ = nullptr;
  std::uint64_t mask_ = 0;
};

}  // namespace paglet
