#pragma once
// The ways of reading 64 bytes of text at once for their line ends, one
// for each set of instructions; the end-of-file scan's counting pass is
// built once for each.

#include <cstdint>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "scan/line_ends.h"

namespace paglet {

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

// The line ends from the bits of the LF and CR bytes.
inline std::uint64_t EndsOf(std::uint64_t lf, std::uint64_t cr, char next) {
  const std::uint64_t lfAfter = (lf >> 1) | (next == kLf ? std::uint64_t{1} << 63 : 0);
  return lf | (cr & ~lfAfter);
}

// Each way of reading a block: At gives its LineEndBits, Count the bits
// set in a mask. They run once for every 64 bytes of the text, so they are
// inline. Most blocks of text hold no control character but LF, which
// one compare of every byte against 32 tells where compares cost more.
struct BaselineBlocks {
  static LineEndBits At(const char* w, char next) {
#if defined(__SSE2__)
    const auto load = [w](int i) {
      return _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + 16 * i));
    };
    const __m128i v0 = load(0);
    const __m128i v1 = load(1);
    const __m128i v2 = load(2);
    const __m128i v3 = load(3);
    const auto bits = [](__m128i h0, __m128i h1, __m128i h2, __m128i h3) {
      const auto mask = [](__m128i h) {
        return std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(h))};
      };
      return mask(h0) | mask(h1) << 16 | mask(h2) << 32 | mask(h3) << 48;
    };
    const __m128i lfs = _mm_set1_epi8(kLf);
    const __m128i lf0 = _mm_cmpeq_epi8(v0, lfs);
    const __m128i lf1 = _mm_cmpeq_epi8(v1, lfs);
    const __m128i lf2 = _mm_cmpeq_epi8(v2, lfs);
    const __m128i lf3 = _mm_cmpeq_epi8(v3, lfs);
    const std::uint64_t lf = bits(lf0, lf1, lf2, lf3);
    // A byte below 32 is its own minimum with 31; LF is the one such byte
    // most text holds.
    const __m128i below32 = _mm_set1_epi8(31);
    const auto other = [&below32](__m128i v, __m128i lfHits) {
      return _mm_andnot_si128(lfHits, _mm_cmpeq_epi8(_mm_min_epu8(v, below32), v));
    };
    const __m128i others = _mm_or_si128(_mm_or_si128(other(v0, lf0), other(v1, lf1)),
                                        _mm_or_si128(other(v2, lf2), other(v3, lf3)));
    if (_mm_movemask_epi8(others) == 0) return {lf, 0, 0};
    const auto hits = [&](char c) {
      const __m128i cs = _mm_set1_epi8(c);
      return bits(_mm_cmpeq_epi8(v0, cs), _mm_cmpeq_epi8(v1, cs), _mm_cmpeq_epi8(v2, cs),
                  _mm_cmpeq_epi8(v3, cs));
    };
    return {EndsOf(lf, hits(kCr), next), hits(kTabCharacter), hits(kCtrlZ)};
#else
    std::uint64_t lf = 0;
    std::uint64_t cr = 0;
    std::uint64_t tab = 0;
    std::uint64_t z = 0;
    for (int i = 0; i < 64; ++i) {
      const std::uint64_t bit = std::uint64_t{1} << i;
      if (w[i] == kLf) lf |= bit;
      if (w[i] == kCr) cr |= bit;
      if (w[i] == kTabCharacter) tab |= bit;
      if (w[i] == kCtrlZ) z |= bit;
    }
    return {EndsOf(lf, cr, next), tab, z};
#endif
  }
  static int Count(std::uint64_t x) { return CountBits(x); }
};

#if defined(__x86_64__)
// The extensions the wider ways count and find bits with. A lambda takes
// no target of its own, so these are written out.
#define PAGLET_BIT_INSTRUCTIONS "popcnt,bmi,bmi2"

struct Avx2Blocks {
  [[gnu::target("avx2," PAGLET_BIT_INSTRUCTIONS)]] static std::uint64_t Bits(__m256i lo,
                                                                             __m256i hi) {
    return std::uint64_t{static_cast<unsigned>(_mm256_movemask_epi8(lo))} |
           std::uint64_t{static_cast<unsigned>(_mm256_movemask_epi8(hi))} << 32;
  }
  [[gnu::target("avx2," PAGLET_BIT_INSTRUCTIONS)]] static std::uint64_t Hits(__m256i lo, __m256i hi,
                                                                             char c) {
    const __m256i cs = _mm256_set1_epi8(c);
    return Bits(_mm256_cmpeq_epi8(lo, cs), _mm256_cmpeq_epi8(hi, cs));
  }
  // The control characters of `v` but LF.
  [[gnu::target("avx2," PAGLET_BIT_INSTRUCTIONS)]] static __m256i Others(__m256i v,
                                                                         __m256i lfHits) {
    return _mm256_andnot_si256(lfHits,
                               _mm256_cmpeq_epi8(_mm256_min_epu8(v, _mm256_set1_epi8(31)), v));
  }
  [[gnu::target("avx2," PAGLET_BIT_INSTRUCTIONS)]] static LineEndBits At(const char* w, char next) {
    const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w));
    const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w + 32));
    const __m256i lfs = _mm256_set1_epi8(kLf);
    const __m256i lfLo = _mm256_cmpeq_epi8(lo, lfs);
    const __m256i lfHi = _mm256_cmpeq_epi8(hi, lfs);
    const std::uint64_t lf = Bits(lfLo, lfHi);
    const __m256i others = _mm256_or_si256(Others(lo, lfLo), Others(hi, lfHi));
    if (_mm256_testz_si256(others, others) != 0) return {lf, 0, 0};
    return {EndsOf(lf, Hits(lo, hi, kCr), next), Hits(lo, hi, kTabCharacter), Hits(lo, hi, kCtrlZ)};
  }
  [[gnu::target("popcnt")]] static int Count(std::uint64_t x) { return __builtin_popcountll(x); }
};

struct Avx512Blocks {
  [[gnu::target("avx512f,avx512bw," PAGLET_BIT_INSTRUCTIONS)]] static std::uint64_t Hits(__m512i v,
                                                                                         char c) {
    return _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(c));
  }
  [[gnu::target("avx512f,avx512bw," PAGLET_BIT_INSTRUCTIONS)]] static LineEndBits At(const char* w,
                                                                                     char next) {
    // Four compares to a mask cost less than a branch on whether the
    // block holds anything but LF. A text holds CRs throughout or not at
    // all, so a branch on them is foreseen, and spares the rest of the
    // text the work of pairing CRs with LFs.
    const __m512i v = _mm512_loadu_si512(w);
    const std::uint64_t lf = Hits(v, kLf);
    const std::uint64_t cr = Hits(v, kCr);
    return {cr == 0 ? lf : EndsOf(lf, cr, next), Hits(v, kTabCharacter), Hits(v, kCtrlZ)};
  }
  [[gnu::target("popcnt")]] static int Count(std::uint64_t x) { return __builtin_popcountll(x); }
};
#endif

}  // namespace paglet
