#pragma once
// The page-start table: where each page of the open document begins. Only
// every 64th start is kept, so the table stays small however many pages a
// file has; the ones between are found by running the page rule from the
// nearest kept one (a few pages of text).

#include <cstdint>
#include <deque>

#include "fileio/text_formatting.h"

namespace paglet {

// A page has this many screen lines, rows 2 to 24.
inline constexpr int kPageLines = 23;
inline constexpr std::int32_t kKeepEveryPage = 64;

struct PageStarts {
  // The 1-based byte positions of pages 0, 64, 128, ...; a deque grows
  // without holding an old and a new copy at once.
  std::deque<std::int64_t> kept = std::deque<std::int64_t>(1, 1);
  // The style formatted text has in force at each kept start; the pages
  // between are found from it.
  std::deque<TextStyle> keptStyles = std::deque<TextStyle>(1);
  // The last page whose start has been found.
  std::int32_t lastKnownPage = 0;
  // True once a scan reached the file's end: lastKnownPage is its last page.
  bool endKnown = false;
  // The longest the file was while these pages were found: a file shorter
  // now has lost some of them.
  std::int64_t lengthSeen = 0;

  void Record(std::int32_t page, std::int64_t position) {
    if (page % kKeepEveryPage != 0) return;
    const auto at = static_cast<std::size_t>(page / kKeepEveryPage);
    if (at >= kept.size()) kept.resize(at + 1, 0);
    kept[at] = position;
  }
  void RecordStyle(std::int32_t page, TextStyle style) {
    if (page % kKeepEveryPage != 0) return;
    const auto at = static_cast<std::size_t>(page / kKeepEveryPage);
    if (at >= keptStyles.size()) keptStyles.resize(at + 1);
    keptStyles[at] = style;
  }
  // Returns the kept page at or before `page`.
  static std::int32_t KeptPageFor(std::int32_t page) {
    return page / kKeepEveryPage * kKeepEveryPage;
  }
  std::int64_t KeptStart(std::int32_t keptPage) const {
    return kept[static_cast<std::size_t>(keptPage / kKeepEveryPage)];
  }
  TextStyle KeptStyle(std::int32_t keptPage) const {
    const auto at = static_cast<std::size_t>(keptPage / kKeepEveryPage);
    return at < keptStyles.size() ? keptStyles[at] : TextStyle{};
  }
};

}  // namespace paglet
