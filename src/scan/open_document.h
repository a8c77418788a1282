#pragma once
// The page rule over the document now open: its channel as the scans'
// byte source, and a page's start found from the table.

#include <atomic>
#include <cstdint>
#include <optional>

#include "core/paglet.h"
#include "scan/page_rule.h"

namespace paglet {

// The first failure of a scan's reads. The scans' workers read too, so a
// failure waits here for the scanning thread to raise it.
class ScanFailure {
 public:
  void Note(Failure failure) {
    int none = 0;
    code_.compare_exchange_strong(none, CodeOf(failure));
  }
  std::optional<Failure> First() const {
    const int code = code_.load();
    if (code == 0) return std::nullopt;
    return static_cast<Failure>(code);
  }

 private:
  std::atomic<int> code_{0};  // 0 while nothing failed
};

// The open document's bytes; what fails is noted in `failure`.
ScanSource SourceOf(Paglet& p, ScanFailure& failure);

// The 1-based start of a known page, 0 ≤ page ≤ lastKnownPage, found from
// the table's nearest kept start.
std::int64_t PageStartOf(Paglet& p, std::int32_t page);
// Sets the open document's read position to that page's start, with the
// style formatted text has in force there, for the display to write it.
void PositionAtPage(Paglet& p, std::int32_t page);

}  // namespace paglet
