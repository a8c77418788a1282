/*
 * Reports scan progress as the position of the next uncut screen line at the moment a given
 * 1024-byte block is read. Some figures come straight from the caller; the others are worked out
 * by replaying the cuts up to that block, and lastBlock_ spaces them and prevents a repeat at the
 * end.
 */
#include "scan/progress_figures.h"

#include <algorithm>

#include "scan/file_screen_line.h"

namespace paglet {
namespace {

constexpr std::int64_t kFigureEveryBytes = 8 * 1024 * 1024;

}  // namespace

void ProgressFigures::ShowAt(std::int64_t block, std::int64_t figure) {
  lastBlock_ = block;
  if (show_) show_(figure);
}

void ProgressFigures::Read(std::int64_t block, std::int64_t figure) { ShowAt(block, figure); }

void ProgressFigures::CutTo(std::int64_t end, const PageStarts& pages, std::int32_t lastPage) {
  if (end - lastBlock_ < kFigureEveryBytes) return;
  // An end of 9000000 rounds down to block 8999936.
  const std::int64_t block = end / kFigureBlockBytes * kFigureBlockBytes;
  ShowAt(block, FigureAt(block, pages, lastPage));
}

void ProgressFigures::LongLine(std::int64_t readEnd, std::int64_t pos) {
  if (readEnd - lastBlock_ < kFigureEveryBytes) return;
  ShowAt(readEnd / kFigureBlockBytes * kFigureBlockBytes, pos + 1);
}

void ProgressFigures::Last(std::int64_t textEnd, const PageStarts& pages, std::int32_t lastPage) {
  if (textEnd <= 0) return;
  // The last block that holds text: a textEnd of 2048 gives 1024, and 2049 gives 2048.
  const std::int64_t block = (textEnd - 1) / kFigureBlockBytes * kFigureBlockBytes;
  if (block > lastBlock_) ShowAt(block, FigureAt(block, pages, lastPage));
}

// Cut again from the last kept page start far enough before the block that
// the reader could not have read it yet.
std::int64_t ProgressFigures::FigureAt(std::int64_t block, const PageStarts& pages,
                                       std::int32_t lastPage) const {
  std::int32_t kept = PageStarts::KeptPageFor(lastPage);
  while (kept > 0 &&
         pages.KeptStart(kept) - 1 > block - static_cast<std::int64_t>(CutViewBytes(form_))) {
    kept -= kKeepEveryPage;
  }
  PageReader reader(source_, length_, pages.KeptStart(kept) - 1, kFigureBlockBytes, form_);
  while (true) {
    if (reader.NeedsBlock()) {
      // Stops just before the target block would be read, while pos() is still the figure wanted.
      // CutLine would read the block by itself, so NeedsBlock is asked before each cut.
      if (reader.readEnd() == block || !reader.ReadBlock()) return reader.pos() + 1;
      continue;
    }
    if (!reader.TextRemains()) return reader.pos() + 1;
    reader.CutLine();
  }
}

}  // namespace paglet
