#pragma once
// The "Reading byte #" figures of the end-of-file scan: where the first
// screen line not yet cut began when a 1024-byte block of the file was
// read, as a reader of 1024-byte blocks that reads only what the next cut
// needs would show it. Chunks cut on workers show one every 8 MiB, and the
// last one however the chunks fell.

#include <cstdint>
#include <functional>

#include "scan/page_rule.h"

namespace paglet {

inline constexpr std::int64_t kFigureBlockBytes = 1024;

class ProgressFigures {
 public:
  using Show = std::function<void(std::int64_t position)>;
  ProgressFigures(const ScanSource& source, std::int64_t length, const Show& show,
                  TextForm form = {})
      : source_(source), length_(length), show_(show), form_(form) {}

  // A block read by the scanning thread itself, at `block`, with the next
  // screen line starting at 1-based `figure`.
  void Read(std::int64_t block, std::int64_t figure);
  // The chunks are cut up to `end`, and `pages` holds the starts up to it.
  void CutTo(std::int64_t end, const PageStarts& pages, std::int32_t lastPage);
  // A file line of many megabytes cut on the scanning thread, read to
  // `readEnd`, its next screen line at 0-based `pos`.
  void LongLine(std::int64_t readEnd, std::int64_t pos);
  // The text ended at 0-based `textEnd`.
  void Last(std::int64_t textEnd, const PageStarts& pages, std::int32_t lastPage);

 private:
  std::int64_t FigureAt(std::int64_t block, const PageStarts& pages, std::int32_t lastPage) const;
  void ShowAt(std::int64_t block, std::int64_t figure);

  const ScanSource& source_;
  std::int64_t length_ = 0;
  const Show& show_;
  TextForm form_;
  std::int64_t lastBlock_ = -1;
};

}  // namespace paglet
