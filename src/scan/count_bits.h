#pragma once
// The bits set in a word. std::popcount is a library call on the baseline
// x86-64 this is built for, and the scan counts bits for every block.

#include <cstdint>

namespace paglet {

inline int CountBits(std::uint64_t x) {
  x -= (x >> 1) & 0x5555555555555555;
  x = (x & 0x3333333333333333) + ((x >> 2) & 0x3333333333333333);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0F;
  return static_cast<int>((x * 0x0101010101010101) >> 56);
}

}  // namespace paglet
