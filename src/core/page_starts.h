#pragma once
// The page-start table: where each page of the open document begins.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace paglet {

inline constexpr std::size_t kInitialPageStarts = 5000;

struct PageStarts {
  // 1-based byte positions; grows past its first 5000 entries when needed.
  std::vector<std::int64_t> starts = std::vector<std::int64_t>(kInitialPageStarts, 0);
  std::int32_t lastKnownPage = 0;
  bool endKnown = false;

  void Record(std::int32_t page, std::int64_t position) {
    if (static_cast<std::size_t>(page) >= starts.size()) {
      starts.resize(std::max(starts.size() * 2, static_cast<std::size_t>(page) + 1), 0);
    }
    starts[page] = position;
  }
};

}  // namespace paglet
