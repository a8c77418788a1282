#pragma once
// UTF-8 32 bytes at a time, for the screen-line cut: where the bytes
// are well formed, a cell begins at every byte that continues no
// character, and the cells are counted by their bits. Where they are not,
// the cut goes character by character, as the display decodes them.

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace paglet {

#if defined(__SSE2__)

// What the characters begun in one block ask of the next.
struct Utf8Carry {
  std::uint64_t asked = 0;  // the continuation bytes, one bit a byte
  // A lead in the block's last byte that forbids some second bytes.
  bool afterE0 = false;  // an overlong form below A0
  bool afterED = false;  // a surrogate from A0
  bool afterF0 = false;  // an overlong form below 90
  bool afterF4 = false;  // beyond U+10FFFF from 90
};

inline constexpr std::size_t kUtf8BlockBytes = 32;
inline constexpr std::uint64_t kUtf8BlockBits = (std::uint64_t{1} << kUtf8BlockBytes) - 1;

// What a block holds, one bit a byte.
struct Utf8Block {
  std::uint64_t starts = 0;  // the bytes that begin a cell
  std::uint64_t tabs = 0;
};

// Reads the block at `p`, with what the block before asked of its bytes in
// `carry`, which is then made what this block asks of the next. Returns
// false where a character is cut short or a continuation byte continues
// none, in the form DecodeUtf8 takes for a character: its shortest, up to
// U+10FFFF and no surrogate. A byte that no character can start is a cell
// of its own, as the display shows it.
[[gnu::always_inline]] inline bool ReadUtf8Block(const char* p, Utf8Carry& carry,
                                                 Utf8Block& block) {
  const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
  // The bytes of both halves for which `test` holds.
  const auto both = [&v0, &v1](auto test) {
    return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(test(v0)))) |
           static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(test(v1)))) << 16;
  };
  block.tabs = both([](__m128i v) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(9)); });
  const std::uint64_t high = both([](__m128i v) { return v; });
  if (high == 0) {
    // ASCII alone: well formed unless a character before wanted more.
    block.starts = kUtf8BlockBits;
    return carry.asked == 0;
  }
  // As signed bytes: 0x80-0xBF are -128 to -65, 0xC0 is -64, 0xFF is -1.
  const auto below = [&both](int bound) {
    return both(
        [bound](__m128i v) { return _mm_cmplt_epi8(v, _mm_set1_epi8(static_cast<char>(bound))); });
  };
  const auto is = [&both](int byte) {
    return both(
        [byte](__m128i v) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(byte))); });
  };
  const std::uint64_t belowC0 = below(-64);
  const std::uint64_t belowC2 = below(-62);
  const std::uint64_t belowE0 = below(-32);
  const std::uint64_t belowF0 = below(-16);
  const std::uint64_t belowF5 = below(-11);
  const std::uint64_t continuing = belowC0;
  const std::uint64_t two = belowE0 & ~belowC2;
  const std::uint64_t three = belowF0 & ~belowE0;
  const std::uint64_t four = belowF5 & ~belowF0;
  const std::uint64_t asked = (two | three | four) << 1 | (three | four) << 2 | four << 3;
  // The second bytes that some leads forbid.
  const std::uint64_t low9F = below(-96);   // 0x80-0x9F
  const std::uint64_t low8F = below(-112);  // 0x80-0x8F
  const std::uint64_t e0 = is(0xE0) << 1 | std::uint64_t{carry.afterE0};
  const std::uint64_t ed = is(0xED) << 1 | std::uint64_t{carry.afterED};
  const std::uint64_t f0 = is(0xF0) << 1 | std::uint64_t{carry.afterF0};
  const std::uint64_t f4 = is(0xF4) << 1 | std::uint64_t{carry.afterF4};
  const std::uint64_t forbidden =
      (e0 & low9F) | (ed & continuing & ~low9F) | (f0 & low8F) | (f4 & continuing & ~low8F);
  const bool wellFormed = ((continuing ^ (asked | carry.asked)) & kUtf8BlockBits) == 0 &&
                          (forbidden & kUtf8BlockBits) == 0;
  carry = {.asked = asked >> kUtf8BlockBytes,
           .afterE0 = (e0 >> kUtf8BlockBytes) != 0,
           .afterED = (ed >> kUtf8BlockBytes) != 0,
           .afterF0 = (f0 >> kUtf8BlockBytes) != 0,
           .afterF4 = (f4 >> kUtf8BlockBytes) != 0};
  block.starts = ~continuing & kUtf8BlockBits;
  return wellFormed;
}

#endif

}  // namespace paglet
