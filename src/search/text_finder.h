#pragma once
// Finding a text in the bytes of the open file, fast: the pages that hold
// it are then looked at by the page rule, and only those.

#include <cstdint>
#include <functional>
#include <string_view>

#include "scan/page_rule.h"

namespace paglet {

// How two bytes compare in the search: a-z as A-Z unless the case is
// exact, and a form feed as the code 2 the display reads it as.
class TextFolding {
 public:
  explicit TextFolding(bool exactCase);
  unsigned char operator()(unsigned char c) const { return table_[c]; }
  bool Holds(std::string_view text, std::string_view needle) const;

 private:
  unsigned char table_[256] = {};
};

struct FindRequest {
  const ScanSource* source = nullptr;
  std::string_view needle;
  bool exactCase = false;
  // Told now and then how far the search has come (0-based offset).
  std::function<void(std::int64_t offset)> progress;
};

// The 0-based offset of the first occurrence wholly inside [from, to), or
// -1. Several threads read at once.
std::int64_t FindFirst(const FindRequest& request, std::int64_t from, std::int64_t to);
// The offset of the last occurrence wholly inside [from, to), or -1.
std::int64_t FindLast(const FindRequest& request, std::int64_t from, std::int64_t to);

}  // namespace paglet
