#pragma once
// The display's page rule over the bytes of a file, read in blocks: file
// lines end at CR, CR LF or a lone LF, the text at the file's end or its
// first Ctrl+Z; each file line is cut into screen lines by CutScreenLine, a
// page is 23 of them, and the next page starts at the first byte of the
// screen line after them when text remains. Paging forward records exactly
// these starts.

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "core/page_starts.h"
#include "fileio/text_formatting.h"

namespace paglet {

// Bytes from 0-based `offset` into `out`; returns how many were read. Fewer
// than the file still holds ends the text there. The end-of-file scan calls
// it from several threads at once; it must not throw.
using ScanSource = std::function<std::size_t(std::int64_t offset, std::span<char> out)>;

struct ScreenLine {
  std::int64_t begin = 0;  // 0-based file offset of its first byte
  // Its bytes as read, no line end; valid until the next cut.
  std::string_view bytes;
  bool endsFileLine = false;
};

// Cuts screen lines one at a time from a screen-line start, reading only
// when the bytes read cannot yet decide the next cut, each read up to the
// next multiple of `blockBytes`. Holds one block and a screen line.
class PageReader {
 public:
  // A UTF-8 file's screen lines are cut by characters.
  PageReader(const ScanSource& source, std::int64_t length, std::int64_t from,
             std::int64_t blockBytes, TextForm form = {});

  // The 0-based offset of the next screen line's first byte.
  std::int64_t pos() const { return pos_; }
  std::int64_t readEnd() const { return readEnd_; }

  // Whether the next cut needs another block read first.
  bool NeedsBlock();
  // Reads up to the next block boundary; false when no text was left.
  bool ReadBlock();
  // With every block the cut needs read: is there text at pos()?
  bool TextRemains();
  // Cuts the next screen line; reads what it needs. Only while text remains.
  ScreenLine CutLine();

 private:
  bool MoreToRead() const { return !textEnded_ && readEnd_ < length_; }
  const char* At(std::int64_t offset) const {
    return storage_.data() + index_ + static_cast<std::size_t>(offset - base_);
  }
  std::int64_t LineEnd();  // the first CR or LF read at or after pos_, or -1

  const ScanSource& source_;
  std::int64_t length_ = 0;
  std::int64_t blockBytes_ = 0;
  TextForm form_;
  std::int64_t viewBytes_ = 0;  // what one cut may look at
  std::int64_t keepRoom_ = 0;   // room for a cut's bytes kept over a read
  std::vector<char> storage_;
  std::int64_t pos_ = 0;
  std::int64_t readEnd_ = 0;
  std::int64_t base_ = 0;  // the file offset at storage_[index_]
  std::size_t index_ = 0;
  bool textEnded_ = false;
  std::int64_t peekedAt_ = -1;  // where a byte of text was seen past those read
  std::int64_t lineEnd_ = -1;
  std::int64_t searchedTo_ = 0;
};

// One page as the display shows it: its 1-based start and its screen lines.
struct Page {
  std::int32_t index = 0;
  std::int64_t start = 0;
  std::span<const ScreenLine> lines;
  TextStyle style;  // in force at its start, in formatted text
};

// Runs the rule from page `first` (0 ≤ first ≤ lastKnownPage) on, from its
// nearest kept start, and hands `page` each page from `first` to `last`
// (or the text's end) with its screen lines; `page` returns false to stop.
void ForEachPage(const ScanSource& source, std::int64_t length, const PageStarts& pages,
                 std::int32_t first, std::int32_t last,
                 const std::function<bool(const Page&)>& page, TextForm form = {});

// The 1-based start of page `page`, 0 ≤ page ≤ lastKnownPage.
std::int64_t PageStart(const ScanSource& source, std::int64_t length, const PageStarts& pages,
                       std::int32_t page, TextForm form = {});
// That start and the style in force there.
struct PageAt {
  std::int64_t start = 1;
  TextStyle style;
};
PageAt FindPageAt(const ScanSource& source, std::int64_t length, const PageStarts& pages,
                  std::int32_t page, TextForm form = {});

// Formatted text: records in `pages` the style in force at each kept start
// up to lastKnownPage, the text read once from its start, where `first` is
// in force.
void RecordKeptStyles(const ScanSource& source, std::int64_t length, PageStarts& pages,
                      TextForm form, TextStyle first);

}  // namespace paglet
