#pragma once
// The core of the end-of-file scan: the whole text cut into screen lines by
// the scan's rule, a page every 23 of them, over a byte source and with no
// screen of its own.
//
// The rule: a screen line ends after its file line's line end (CR, CR LF or
// a lone LF, counted in the line) when that lies within 80 characters;
// otherwise after the last character of the first 80 that is not a letter
// or digit, or after 80 when all are. The text ends at the file's end or at
// its first Ctrl+Z, as it does on the display. Every byte of it is read.

#include <cstdint>
#include <functional>
#include <span>

#include "core/page_starts.h"

namespace paglet {

// Bytes from 0-based `offset` into `out`; returns how many were read. Fewer
// than the file still holds ends the text there. Called from several
// threads at once; it must not throw.
using ScanSource = std::function<std::size_t(std::int64_t offset, std::span<char> out)>;

// What one look at the keyboard found.
enum class ScanKey { None, Other, Stop };

struct ScanHooks {
  std::function<ScanKey()> poll;
  // The "Reading byte #" figure: where the first screen line not yet cut
  // began when a 1024-byte block of the file was read, 1-based.
  std::function<void(std::int64_t position)> progress;
};

struct ScanTuning {
  int workers = 0;  // 0: one for each processor but the scanning one
  std::int64_t chunkBytes = 512 * 1024;
  // Read past each chunk for the file line that crosses its end; a longer
  // line is cut on the scanning thread in blocks of streamBlockBytes.
  std::int64_t marginBytes = 8 * 1024;
  std::int64_t streamBlockBytes = 64 * 1024;
};

// Records in `pages` where every page of the text of `length` bytes starts
// (entry 0 is 1) and each page found as lastKnownPage. The keyboard is
// polled as the rule does it, before every screen line and after every
// block, for as long as keys keep coming; once none is waiting it is
// polled between chunks. Returns false when a poll stopped the scan; the
// pages recorded until then stay.
bool ScanPageStarts(const ScanSource& source, std::int64_t length, const ScanHooks& hooks,
                    PageStarts& pages, const ScanTuning& tuning = {});

}  // namespace paglet
