#pragma once
// The end-of-file scan cuts the whole text into pages by the page rule, on
// many threads, over a byte source and with no screen of its own. Chunks of
// the file are counted apart, their counts added up in order, and each
// chunk's page starts then found and stitched into the table.

#include <cstdint>
#include <functional>

#include "scan/line_ends.h"
#include "scan/page_rule.h"

namespace paglet {

// Says what one look at the keyboard found.
enum class ScanKey { None, Other, Stop };

struct ScanHooks {
  std::function<ScanKey()> poll;
  // Shows the "Reading byte #" figure, which is 1-based.
  std::function<void(std::int64_t position)> progress;
};

struct ScanTuning {
  // With 0 there is one for each processor the process may run on, but
  // for the scanning thread's where there are eight or more; the scan keeps
  // only as many as still shorten it.
  int workers = 0;
  // This is what the workers' buffers may hold in all; each chunk is then
  // as large as that allows, between the two bounds.
  std::int64_t bufferBytes = 5 * 1024 * 1024;
  // This is what the counts of the chunks done and not yet stitched may
  // hold in all.
  std::int64_t countBytes = 512 * 1024;
  std::int64_t minChunkBytes = 64 * 1024;
  std::int64_t maxChunkBytes = 512 * 1024;
  // So much is read past each chunk for the file line that crosses its
  // end; a longer line is cut on the scanning thread in blocks of
  // streamBlockBytes.
  std::int64_t marginBytes = 8 * 1024;
  std::int64_t streamBlockBytes = 64 * 1024;
  // How the text is read 64 bytes at a time: the widest way the processor
  // has, unless a narrower one is asked for.
  BlockInstructions blockInstructions = BlockInstructions::Best;
};

// Records in `pages` where every page of the text of `length` bytes starts
// (entry 0 is 1) and each page found as lastKnownPage. The keyboard is
// polled before every screen line and after every block for as long as
// keys keep coming; once none is waiting it is polled between chunks.
// Returns false when a poll stopped the scan; the pages recorded until then
// stay.
bool ScanPageStarts(const ScanSource& source, std::int64_t length, const ScanHooks& hooks,
                    PageStarts& pages, const ScanTuning& tuning = {}, TextForm form = {});

}  // namespace paglet
