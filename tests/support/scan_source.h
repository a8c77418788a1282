#pragma once
// A scan's byte source over text held in memory: a file as the scans read
// it, without a file.

#include <algorithm>
#include <cstring>
#include <string_view>

#include "scan/page_rule.h"

namespace paglet::test {

// Reads `text`, which must outlive the source; a read at or past its end
// gives nothing.
inline ScanSource StringSource(std::string_view text) {
  return [text](std::int64_t offset, std::span<char> out) -> std::size_t {
    const auto from = static_cast<std::size_t>(offset);
    if (from >= text.size()) return 0;
    const std::size_t n = std::min(out.size(), text.size() - from);
    std::memcpy(out.data(), text.data() + from, n);
    return n;
  };
}

}  // namespace paglet::test
