/*
 * Turns a file's bytes into screen lines and pages, reading block by block through a source
 * callback. A cut first asks whether the bytes held can decide it, reads until they can, then
 * moves the position past the line and its line end. The page walk starts from a recorded page
 * start, gathers screen lines into pages and carries the text style along; the single-page lookups
 * are built on that walk. Reader offsets are 0-based and page starts 1-based, hence the ones added
 * and taken off between them.
 */
#include "scan/page_rule.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "scan/file_screen_line.h"
#include "scan/line_ends.h"

namespace paglet {
namespace {

constexpr std::int64_t kKeepRoom = 512;  // more than a plain screen line kept over a read
constexpr std::int64_t kPageBlockBytes = 16 * 1024;

// Where in `storage` file offset `offset` goes so that the copy from the
// page cache runs on the same cache-line alignment as the file, which the
// kernel copies several times faster; at least `from` bytes in.
std::size_t AlignedIndex(const std::vector<char>& storage, std::int64_t offset, std::size_t from) {
  // The mask keeps the shift within 0 to 63, which the 64 spare bytes of the storage cover. With
  // offset 16384 and an address 16 past a multiple of 64, the shift is 48.
  const auto address = reinterpret_cast<std::uintptr_t>(storage.data()) + from;
  return from + ((static_cast<std::uintptr_t>(offset) - address) & 63u);
}

}  // namespace

// Holds source by reference, so it must outlive the reader. The storage is sized from keepRoom_,
// and that from viewBytes_, so those members must stay declared in this order.
PageReader::PageReader(const ScanSource& source, std::int64_t length, std::int64_t from,
                       std::int64_t blockBytes, TextForm form)
    : source_(source),
      length_(length),
      blockBytes_(blockBytes),
      form_(form),
      viewBytes_(static_cast<std::int64_t>(CutViewBytes(form))),
      keepRoom_(std::max(kKeepRoom, viewBytes_)),
      storage_(static_cast<std::size_t>(blockBytes + keepRoom_ + 64)),
      pos_(from),
      readEnd_(from),
      base_(from) {}

std::int64_t PageReader::LineEnd() {
  if (lineEnd_ >= pos_) return lineEnd_;
  // Bytes before searchedTo_ are known to hold no line end, so a long file line is not searched
  // again from pos_ after each read.
  const std::int64_t from = std::max(pos_, searchedTo_);
  const char* found = FirstLineEnd(At(from), At(readEnd_));
  if (found != At(readEnd_)) {
    lineEnd_ = from + (found - At(from));
    return lineEnd_;
  }
  searchedTo_ = readEnd_;
  lineEnd_ = -1;
  return -1;
}

bool PageReader::NeedsBlock() {
  if (!MoreToRead()) return false;
  if (pos_ == readEnd_) return true;
  const std::int64_t e = LineEnd();
  if (e < 0 || e - pos_ >= viewBytes_) return readEnd_ - pos_ < viewBytes_;
  // A CR read last may yet be joined by its LF.
  return e == readEnd_ - 1 && *At(e) == kCr;
}

bool PageReader::ReadBlock() {
  const std::int64_t kept = readEnd_ - pos_;
  const std::size_t index = AlignedIndex(storage_, readEnd_, static_cast<std::size_t>(keepRoom_));
  // Must run before index_ and base_ change, since At() still maps by the old ones. NeedsBlock
  // asks for a read only with at most viewBytes_ bytes left, so they fit in the room before index.
  std::memmove(storage_.data() + index - kept, At(pos_), static_cast<std::size_t>(kept));
  index_ = index - static_cast<std::size_t>(kept);
  base_ = pos_;

  // With blocks of 16384, a read from 20000 asks for 12768 bytes, up to 32768, or fewer if length_
  // comes first.
  const std::int64_t want =
      std::min((readEnd_ / blockBytes_ + 1) * blockBytes_, length_) - readEnd_;
  char* to = storage_.data() + index;
  auto got = static_cast<std::int64_t>(
      source_(readEnd_, std::span<char>(to, static_cast<std::size_t>(want))));
  if (got < want) textEnded_ = true;
  // The Ctrl+Z is not counted in got, so readEnd_ stops right before it.
  if (const void* z = std::memchr(to, kCtrlZ, static_cast<std::size_t>(got))) {
    got = static_cast<const char*>(z) - to;
    textEnded_ = true;
  }
  readEnd_ += got;
  return got > 0;
}

bool PageReader::TextRemains() {
  if (pos_ < readEnd_) return true;
  if (!MoreToRead()) return false;
  if (peekedAt_ == readEnd_) return true;
  // A look at the next byte alone, so that blocks are still read only
  // when a cut needs them: a Ctrl+Z there ends the text as the end does.
  char next = 0;
  if (source_(readEnd_, std::span<char>(&next, 1)) == 0 || next == kCtrlZ) {
    textEnded_ = true;
    return false;
  }
  peekedAt_ = readEnd_;
  return true;
}

ScreenLine PageReader::CutLine() {
  // A first read that starts just before a block boundary brings only a few bytes, so one may not
  // be enough.
  while (NeedsBlock()) {
    if (!ReadBlock()) break;
  }
  const std::int64_t e = LineEnd();
  const std::int64_t textEnd = e < 0 ? readEnd_ : e;
  // More than 80 characters decide no more than 81 do.
  const auto view = static_cast<std::size_t>(std::min<std::int64_t>(textEnd - pos_, viewBytes_));
  ScreenLine line;
  line.begin = pos_;
  line.bytes = std::string_view(At(pos_), view);
  const std::size_t hidden = HiddenBytesAt(line.bytes, form_.encoding, pos_);
  line.bytes.remove_prefix(hidden);
  const std::size_t taken = CutFileScreenLine(line.bytes, form_);
  line.bytes = line.bytes.substr(0, taken);
  pos_ += static_cast<std::int64_t>(hidden + taken);
  // The line end is passed together with the last text before it, so a file line that is used up
  // leaves no empty screen line behind. An empty file line takes no bytes but still moves on here.
  if (pos_ == textEnd) {
    line.endsFileLine = true;
    if (e >= 0) pos_ = e + (AfterLineEnd(At(e), At(readEnd_)) - At(e));
  }
  return line;
}

void ForEachPage(const ScanSource& source, std::int64_t length, const PageStarts& pages,
                 std::int32_t first, std::int32_t last,
                 const std::function<bool(const Page&)>& page, TextForm form) {
  const std::int32_t kept = PageStarts::KeptPageFor(first);
  PageReader reader(source, length, pages.KeptStart(kept) - 1, kPageBlockBytes, form);
  // The page's screen lines keep their bytes: the reader's block moves on.
  std::array<ScreenLine, kPageLines> lines{};
  std::array<std::string, kPageLines> bytes{};
  TextStyle style = pages.KeptStyle(kept);
  for (std::int32_t index = kept; index <= last; ++index) {
    const std::int64_t start = reader.pos() + 1;
    const TextStyle startStyle = style;
    const bool shown = index >= first;
    std::size_t count = 0;
    while (count < lines.size() && reader.TextRemains()) {
      const ScreenLine line = reader.CutLine();
      // Pages before first are styled too, since their sequences decide the style at the start of
      // the pages shown.
      if (form.formatted) ApplySequencesIn(line.bytes, style);
      if (shown) {
        bytes[count].assign(line.bytes);
        lines[count] = line;
        // The copied line still views the reader's storage, which a later read overwrites.
        lines[count].bytes = bytes[count];
      }
      ++count;
    }
    if (shown &&
        !page(Page{index, start, std::span<const ScreenLine>(lines.data(), count), startStyle})) {
      return;
    }
    // Asked before another page is begun, so text ending exactly with a full page is not followed
    // by an empty one.
    if (!reader.TextRemains()) return;
  }
}

std::int64_t PageStart(const ScanSource& source, std::int64_t length, const PageStarts& pages,
                       std::int32_t page, TextForm form) {
  return FindPageAt(source, length, pages, page, form).start;
}

PageAt FindPageAt(const ScanSource& source, std::int64_t length, const PageStarts& pages,
                  std::int32_t page, TextForm form) {
  const std::int32_t kept = PageStarts::KeptPageFor(page);
  // This stays the answer if the text now ends before the page is reached.
  PageAt at{pages.KeptStart(kept), pages.KeptStyle(kept)};
  ForEachPage(
      source, length, pages, page, page,
      [&at](const Page& found) {
        at = {found.start, found.style};
        return false;
      },
      form);
  return at;
}

void RecordKeptStyles(const ScanSource& source, std::int64_t length, PageStarts& pages,
                      TextForm form, TextStyle first) {
  PageReader reader(source, length, 0, kPageBlockBytes, form);
  TextStyle style = first;
  pages.RecordStyle(0, first);
  for (std::int32_t kept = kKeepEveryPage; kept <= pages.lastKnownPage; kept += kKeepEveryPage) {
    const std::int64_t start = pages.KeptStart(kept) - 1;
    // One reader runs on from each kept start to the next. If the text ends early, the remaining
    // ones get the last style reached.
    while (reader.pos() < start && reader.TextRemains()) {
      ApplySequencesIn(reader.CutLine().bytes, style);
    }
    pages.RecordStyle(kept, style);
  }
}

}  // namespace paglet
