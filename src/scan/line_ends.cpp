/*
 * Finds the bytes that end lines or text, and settles which block instructions the processor can
 * run. FirstLineEnd keeps nothing between calls, while LineStops holds the mask of one 64-byte
 * window so that stops close together share one reading. MaskAt builds that mask; From drops the
 * bits before its position and moves the window on while none remain.
 */
#include "scan/line_ends.h"

#include <algorithm>
#include <bit>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace paglet {

BlockInstructions UsableBlockInstructions(BlockInstructions wanted) {
#if defined(__x86_64__)
  // The processor's answer does not change while the program runs.
  static const BlockInstructions widest = [] {
    __builtin_cpu_init();
    const bool bits = __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi") &&
                      __builtin_cpu_supports("bmi2");
    if (!bits || !__builtin_cpu_supports("avx2")) return BlockInstructions::Baseline;
    return __builtin_cpu_supports("avx512bw") ? BlockInstructions::Avx512 : BlockInstructions::Avx2;
  }();
  // The enum runs from narrowest to widest, so the smaller value is the one to use; Best, the
  // largest, always gives `widest`.
  return std::min(wanted, widest);
#else
  static_cast<void>(wanted);
  return BlockInstructions::Baseline;
#endif
}

const char* FirstLineEnd(const char* p, const char* end) {
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8(kCr);
  const __m128i lf = _mm_set1_epi8(kLf);
  while (end - p >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const unsigned mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf))));
    // Bit i is byte p + i, so the lowest bit is the first end: mask 0x28 gives p + 3.
    if (mask != 0) return p + std::countr_zero(mask);
    p += 16;
  }
#endif
  while (p < end && *p != kCr && *p != kLf) ++p;
  return p;
}

LineStops::LineStops(const char* begin, const char* end)
    : end_(end), window_(begin), mask_(MaskAt(begin)) {}

const char* LineStops::From(const char* p) {
  if (p >= end_) return end_;
  if (p - window_ >= 64) {
    window_ = p;
    mask_ = MaskAt(p);
  }
  // Clears the bits before `p`: 3 bytes into the window, bits 0 to 2 go. The shift must be 0 to
  // 63, so `p` may not lie before `window_`.
  std::uint64_t m = mask_ & (~std::uint64_t{0} << (p - window_));
  while (m == 0) {
    window_ += 64;
    if (window_ >= end_) return end_;
    m = mask_ = MaskAt(window_);
  }
  return std::min(window_ + std::countr_zero(m), end_);
}

std::uint64_t LineStops::MaskAt(const char* w) const {
  std::uint64_t mask = 0;
#if defined(__SSE2__)
  // Loads happen only with 64 bytes left; a shorter tail is read bytewise, so nothing from `end_`
  // on is touched.
  if (end_ - w >= 64) {
    const __m128i cr = _mm_set1_epi8(kCr);
    const __m128i lf = _mm_set1_epi8(kLf);
    const __m128i z = _mm_set1_epi8(kCtrlZ);
    const __m128i tab = _mm_set1_epi8(kTabCharacter);
    for (int i = 0; i < 4; ++i) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + 16 * i));
      const __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf));
      const __m128i others = _mm_or_si128(_mm_cmpeq_epi8(v, z), _mm_cmpeq_epi8(v, tab));
      mask |= static_cast<std::uint64_t>(
                  static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(ends, others))))
              << (16 * i);
    }
    return mask;
  }
#endif
  const std::ptrdiff_t n = std::min<std::ptrdiff_t>(64, end_ - w);
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    const char c = w[i];
    if (c == kCr || c == kLf || c == kCtrlZ || c == kTabCharacter) mask |= std::uint64_t{1} << i;
  }
  return mask;
}

}  // namespace paglet
