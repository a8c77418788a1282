// The end-of-file scan against paging forward: over any text, cut into
// chunks as small as a few bytes on several threads, the scan must find
// exactly the page starts that laying the text out page after page from its
// first byte finds, and each page's start is found again from the table;
// in formatted text, with the style in force there.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "check.h"
#include "scan/chunk_cutting.h"
#include "scan/page_rule.h"
#include "scan/stitching.h"

namespace {

using namespace paglet;
using fuzz::Require;

// The 1-based page starts of paging forward, and the styles in force
// there: 23 screen lines a page, the next page where text remains after
// them.
struct Forward {
  std::vector<std::int64_t> starts{1};
  std::vector<TextStyle> styles{TextStyle{}};
  std::int64_t lines = 0;
};
Forward PagedForward(const ScanSource& source, std::int64_t length, std::int64_t blockBytes,
                     TextForm form) {
  Forward forward;
  TextStyle style;
  PageReader reader(source, length, 0, blockBytes, form);
  for (int lines = 0; reader.TextRemains(); ++lines, ++forward.lines) {
    if (lines == kPageLines) {
      forward.starts.push_back(reader.pos() + 1);
      forward.styles.push_back(style);
      lines = 0;
    }
    const ScreenLine line = reader.CutLine();
    Require(line.begin >= 0 && line.begin < length, "a screen line lies inside the text");
    if (form.formatted) ApplySequencesIn(line.bytes, style);
  }
  return forward;
}

}  // namespace

// The input: encoding, formatting and tuning bytes, then the text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const TextForm form((data[0] & 1) != 0 ? TextEncoding::Utf8 : TextEncoding::Cp437,
                      (data[0] & 0x80) != 0);
  const ScanTuning tuning{
      .workers = 1 + data[0] / 2 % 3,
      .bufferBytes = 256 + data[1] * 64,
      .countBytes = 1 + data[3] * 1024,
      .minChunkBytes = 16 + data[1] * 4,
      .maxChunkBytes = 16 + data[1] * 4 + data[2] * 8,
      .marginBytes = 4 + data[2] % 64,
      .streamBlockBytes = 4 + data[3] % 128,
      // The two bits of the third byte that the margin leaves: every way of
      // reading 64 bytes at once that the processor has.
      .blockInstructions = static_cast<BlockInstructions>(data[2] / 64 % 3),
  };
  const std::string_view text(reinterpret_cast<const char*>(data + 4), size - 4);
  const auto length = static_cast<std::int64_t>(text.size());
  const ScanSource source = [text](std::int64_t offset, std::span<char> out) -> std::size_t {
    if (offset < 0 || offset >= static_cast<std::int64_t>(text.size())) return 0;
    const std::size_t n = std::min(out.size(), text.size() - static_cast<std::size_t>(offset));
    std::memcpy(out.data(), text.data() + offset, n);
    return n;
  };

  const Forward paged = PagedForward(source, length, 1 + data[3] % 97, form);
  // A screen line too few or too many moves no page start unless it
  // crosses one, so the counting pass is held to paging forward's count.
  CountedChunk whole;
  CountChunk({.begin = 0, .end = length, .dataEnd = length, .lineStartAtBegin = true}, source,
             length, form, tuning.blockInstructions, whole);
  Require(whole.lines == paged.lines, "a chunk of the whole text counts paging forward's lines");
  const std::vector<std::int64_t>& forward = paged.starts;
  PageStarts scanned;
  const ScanHooks hooks{.poll = [] { return ScanKey::None; }, .progress = [](std::int64_t) {}};
  Require(ScanPageStarts(source, length, hooks, scanned, tuning, form), "a scan no key stops ends");
  if (form.formatted) RecordKeptStyles(source, length, scanned, form, {});
  Require(scanned.lastKnownPage + 1 == static_cast<std::int32_t>(forward.size()),
          "the scan finds as many pages as paging forward");
  for (std::size_t page = 0; page < forward.size(); page += kKeepEveryPage) {
    Require(scanned.KeptStart(static_cast<std::int32_t>(page)) == forward[page],
            "each kept start is paging forward's");
    Require(
        !form.formatted || scanned.KeptStyle(static_cast<std::int32_t>(page)) == paged.styles[page],
        "each kept style is paging forward's");
  }
  // Found again from its kept start, the rule runs up to 63 pages: a few
  // pages of each run of 64 are asked for, those beside a kept start too.
  const std::size_t step = 1 + data[3] % 23;
  for (std::size_t page = 0; page < forward.size(); page += step) {
    for (const std::size_t asked : {page, page | (kKeepEveryPage - 1)}) {
      if (asked >= forward.size()) continue;
      const PageAt at = FindPageAt(source, length, scanned, static_cast<std::int32_t>(asked), form);
      Require(at.start == forward[asked],
              "a page's start, found from the table, is paging forward's");
      Require(!form.formatted || at.style == paged.styles[asked],
              "a page's style, found from the table, is paging forward's");
    }
  }
  return 0;
}
