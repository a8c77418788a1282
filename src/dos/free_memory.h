#pragma once
// Free text storage, which the copy turns into its block size by
// n = (free - 16) / 2. The host has no such pool, so PAGLET reports a fixed
// budget: 60,016 bytes gives two blocks of 30,000 bytes, large enough to
// copy at disk speed and small enough for a 16-bit block size.

#include <cstdint>

namespace paglet {

inline constexpr std::int32_t kFreeTextStorage_bytes = 60'016;

constexpr std::int32_t FreeTextStorage() { return kFreeTextStorage_bytes; }

}  // namespace paglet
