#include "scan/chunk_cutting.h"

#include <algorithm>
#include <bit>
#include <string_view>

#include "scan/file_screen_line.h"
#include "scan/line_ends.h"
#include "scan/screen_line.h"

namespace paglet {
namespace {

constexpr std::int64_t kCheckpointLines = 1024;

// Where in `storage` file offset `offset` goes so that the copy from the
// page cache runs on the same cache-line alignment as the file.
char* AlignedFor(std::vector<char>& storage, std::int64_t offset) {
  const auto address = reinterpret_cast<std::uintptr_t>(storage.data());
  return storage.data() + ((static_cast<std::uintptr_t>(offset) - address) & 63u);
}

// The first file line that starts at or after the chunk's begin.
std::int64_t FirstFileLineStart(const Chunk& c) {
  if (c.lineStartAtBegin || c.dataEnd <= c.begin) return c.begin;
  const char before = *c.At(c.begin - 1);
  if (before == kLf) return c.begin;
  if (before == kCr) return *c.At(c.begin) == kLf ? c.begin + 1 : c.begin;
  const char* e = FirstLineEnd(c.At(c.begin), c.At(c.dataEnd));
  if (e == c.At(c.dataEnd)) return c.dataEnd;
  const std::int64_t at = c.begin + (e - c.At(c.begin));
  if (*e == kCr && at + 1 < c.dataEnd && e[1] == kLf) return at + 2;
  return at + 1;
}

// Counts the chunk's screen lines and keeps, for the second pass, each
// file line that takes more than one. Meets any Ctrl+Z and ends the data
// there.
void CountLines(Chunk& c) {
  c.lines = 0;
  c.wrapped.clear();
  c.checkpoints.clear();
  c.linesReachTextEnd = false;
  std::int64_t nextCheckpoint = 0;
  std::int64_t pos = c.firstStart;
  c.resumeAt = -1;
  if (pos >= c.dataEnd) {
    c.textEnds = c.textEndsInData;
    return;
  }
  LineStops stops(c.At(pos), c.At(c.dataEnd));
  bool shortLines = true;  // worth a look at 64 bytes at once
  while (pos < c.end && pos < c.dataEnd) {
    if (c.lines >= nextCheckpoint) {
      c.checkpoints.push_back({pos, c.lines});
      nextCheckpoint = c.lines + kCheckpointLines;
    }
    // 64 bytes of short lines without tabs at a time: a screen line each.
    if (shortLines && pos + 64 <= c.end && pos + 64 < c.dataEnd) {
      const LineEndBits bits = LineEndBitsAt(c.At(pos), *c.At(pos + 64));
      if (bits.others == 0 && bits.ends != 0) {
        c.lines += std::popcount(bits.ends);
        pos += 64 - std::countl_zero(bits.ends);
        continue;
      }
    }
    const char* e = stops.From(c.At(pos));
    // The tabs widened on the way, as if none ended the line; most lines
    // with tabs are so measured and need no layout of their own.
    bool tabs = false;
    std::size_t added = 0;
    const char* lastTab = nullptr;
    std::size_t lastTabAt = 0;
    std::size_t lastTabWidth = 0;
    while (e != c.At(c.dataEnd) && *e == kTabCharacter) {
      tabs = true;
      lastTab = e;
      lastTabAt = static_cast<std::size_t>(e - c.At(pos)) + added + 1;
      lastTabWidth = TabWidth(lastTabAt, lastTabAt + 1);
      added += lastTabWidth - 1;
      e = stops.From(e + 1);
    }
    std::int64_t textEnd = c.dataEnd;
    std::int64_t lineEnd = c.dataEnd;
    if (e != c.At(c.dataEnd)) {
      textEnd = pos + (e - c.At(pos));
      if (*e == kCtrlZ) {
        c.dataEnd = lineEnd = textEnd;
        c.textEndsInData = true;
      } else {
        lineEnd = (*e == kCr && textEnd + 1 < c.dataEnd && e[1] == kLf) ? textEnd + 2 : textEnd + 1;
      }
    }
    // Short of the text's end, a line must end before the data does: the
    // byte after it tells whether a CR has its LF and whether text remains.
    if (!c.textEndsInData && lineEnd >= c.dataEnd) {
      c.resumeAt = pos;
      return;
    }
    if (lineEnd > pos) {
      // Most lines fit the screen, widened: one screen line. A tab that
      // ends the line goes, unless it is the line's only character. In a
      // UTF-8 line a byte's place is never before its character's, so
      // measured by bytes a line that fits fits.
      const auto length = static_cast<std::size_t>(textEnd - pos);
      shortLines = length < 64;
      std::size_t columns = length + added;
      if (tabs && lastTab == c.At(textEnd) - 1 && lastTabAt != 1) columns -= lastTabWidth;
      if (length <= kScreenLineWidth && columns <= kScreenLineWidth) {
        ++c.lines;
      } else {
        const std::size_t hidden = HiddenBytesAt({c.At(pos), length}, c.form.encoding, pos);
        const auto lines = static_cast<std::int64_t>(
            FileScreenLinesOf({c.At(pos) + hidden, length - hidden}, c.form));
        c.wrapped.push_back({pos, lines});
        c.lines += lines;
      }
    }
    pos = lineEnd;
  }
  // A Ctrl+Z where the next chunk's lines would begin ends the text here:
  // that chunk holds no line to say so, and a page would begin after the
  // last screen line.
  if (pos >= c.end && pos < c.dataEnd && *c.At(pos) == kCtrlZ) {
    c.dataEnd = pos;
    c.textEndsInData = true;
  }
  c.textEnds = c.textEndsInData && pos >= c.dataEnd;
  c.linesReachTextEnd = c.textEnds;
}

// The pages that begin among the chunk's screen lines from the file line
// at `pos` on, until `finder` has counted `until` lines, from the counts of
// the first pass: a wrapped file line is cut again only where a page
// begins inside it.
void FindPages(const Chunk& c, std::int64_t pos, PageFinder& finder, std::int64_t until) {
  auto wrapped =
      std::lower_bound(c.wrapped.begin(), c.wrapped.end(), pos,
                       [](const Chunk::Wrapped& w, std::int64_t start) { return w.start < start; });
  bool shortLines = true;  // worth a look at 64 bytes at once
  // Short of the text's end, every line ends before the data does.
  auto remains = [&c](std::int64_t next) { return !c.textEndsInData || next < c.dataEnd; };
  while (finder.lines < until && pos < c.end && pos < c.dataEnd && pos != c.resumeAt) {
    // 64 bytes of lines of one screen line each at a time, line by line
    // only where a page begins among them. (The line resumed past the data
    // has no line end in it.)
    const std::int64_t plain = wrapped == c.wrapped.end() ? c.end : wrapped->start;
    if (shortLines && pos + 64 <= plain && pos + 64 < c.dataEnd) {
      std::uint64_t ends = LineEndBitsAt(c.At(pos), *c.At(pos + 64)).ends;
      if (ends != 0) {
        const std::int64_t toPage = kScreenLinesPerPage - finder.lines % kScreenLinesPerPage;
        const std::int64_t lines = std::popcount(ends);
        const std::int64_t next = pos + 64 - std::countl_zero(ends);
        if (lines < toPage) {
          finder.lines += lines;
        } else {
          for (; ends != 0; ends &= ends - 1) finder.Line(pos + std::countr_zero(ends) + 1, true);
        }
        pos = next;
        continue;
      }
    }
    const char* e = FirstLineEnd(c.At(pos), c.At(c.dataEnd));
    const std::int64_t textEnd = pos + (e - c.At(pos));
    shortLines = textEnd - pos < 64;
    std::int64_t lineEnd = textEnd;
    if (e != c.At(c.dataEnd)) {
      lineEnd = (*e == kCr && textEnd + 1 < c.dataEnd && e[1] == kLf) ? textEnd + 2 : textEnd + 1;
    }
    if (wrapped == c.wrapped.end() || wrapped->start != pos) {
      finder.Line(lineEnd, remains(lineEnd));
    } else if (kScreenLinesPerPage - finder.lines % kScreenLinesPerPage >= wrapped->lines) {
      finder.lines += wrapped->lines - 1;
      finder.Line(lineEnd, remains(lineEnd));
      ++wrapped;
    } else {
      std::string_view rest(c.At(pos), static_cast<std::size_t>(textEnd - pos));
      const std::size_t hidden = HiddenBytesAt(rest, c.form.encoding, pos);
      rest.remove_prefix(hidden);
      std::int64_t at = pos + static_cast<std::int64_t>(hidden);
      do {
        const std::size_t taken = CutFileScreenLine(rest, c.form);
        rest.remove_prefix(taken);
        at += static_cast<std::int64_t>(taken);
        const std::int64_t next = rest.empty() ? lineEnd : at;
        finder.Line(next, remains(next));
      } while (!rest.empty());
      ++wrapped;
    }
    pos = lineEnd;
  }
}

}  // namespace

void CountChunk(Chunk& c, const ScanSource& source, std::int64_t length) {
  char* to = AlignedFor(c.storage, c.dataBase);
  const std::int64_t want = c.dataEnd - c.dataBase;
  const auto got = static_cast<std::int64_t>(
      source(c.dataBase, std::span<char>(to, static_cast<std::size_t>(want))));
  c.data = to;
  c.dataEnd = c.dataBase + got;
  c.textEndsInData = got < want || c.dataEnd == length;
  c.firstStart = std::max(FirstFileLineStart(c), c.begin);
  CountLines(c);
}

void RecordChunk(const Chunk& c, FoundPages& pages) {
  pages.Clear();
  const std::int64_t first = c.linesBefore;
  const std::int64_t total = c.linesBefore + c.lines;
  // A page begins after every 23rd screen line, but for the one that ends
  // the text.
  const std::int64_t lastBoundary =
      c.linesReachTextEnd && c.lines > 0 && total % kScreenLinesPerPage == 0 ? total - 1 : total;
  constexpr std::int64_t kKeptLines = std::int64_t{kScreenLinesPerPage} * kKeepEveryPage;
  for (std::int64_t kept = (first / kKeptLines + 1) * kKeptLines; kept <= lastBoundary;
       kept += kKeptLines) {
    const std::int64_t local = kept - first;
    const auto checkpoint = std::prev(std::upper_bound(
        c.checkpoints.begin(), c.checkpoints.end(), local - 1,
        [](std::int64_t lines, const Chunk::Checkpoint& at) { return lines < at.linesBefore; }));
    PageFinder finder{first + checkpoint->linesBefore, &pages};
    FindPages(c, checkpoint->start, finder, kept);
  }
  pages.count = lastBoundary / kScreenLinesPerPage - first / kScreenLinesPerPage;
}

}  // namespace paglet
