#include "scan/chunk_cutting.h"

#include <algorithm>
#include <string_view>

#include "scan/file_screen_line.h"
#include "scan/line_ends.h"
#include "scan/screen_line.h"

namespace paglet {
namespace {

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

// Cuts the chunk's file lines; `line` hears every screen line's end as the
// offset where the next one would start. The first pass meets any Ctrl+Z
// and ends the data there for the second.
template <typename Sink>
void CutChunk(Chunk& c, Sink& line) {
  std::int64_t pos = c.firstStart;
  c.resumeAt = -1;
  if (pos >= c.dataEnd) {
    c.textEnds = c.textEndsInData;
    return;
  }
  LineStops stops(c.At(pos), c.At(c.dataEnd));
  while (pos < c.end && pos < c.dataEnd) {
    const char* e = stops.From(c.At(pos));
    bool tabs = false;
    while (e != c.At(c.dataEnd) && *e == kTabCharacter) {
      tabs = true;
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
      // Most lines fit the screen and hold no tab: one screen line.
      if (!tabs && textEnd - pos <= static_cast<std::int64_t>(kScreenLineWidth)) {
        line(lineEnd);
      } else {
        std::string_view rest(c.At(pos), static_cast<std::size_t>(textEnd - pos));
        std::int64_t at = pos;
        do {
          const std::size_t taken = CutFileScreenLine(rest, c.encoding);
          rest.remove_prefix(taken);
          at += static_cast<std::int64_t>(taken);
          line(rest.empty() ? lineEnd : at);
        } while (!rest.empty());
      }
    }
    pos = lineEnd;
  }
  c.textEnds = c.textEndsInData && pos >= c.dataEnd;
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
  std::int64_t lines = 0;
  auto count = [&lines](std::int64_t) { ++lines; };
  CutChunk(c, count);
  c.lines = lines;
}

void RecordChunk(Chunk& c) {
  c.pages.Clear();
  PageFinder finder{c.linesBefore, &c.pages};
  // Short of the text's end, every line ends before the data does.
  auto line = [&finder, &c](std::int64_t next) {
    finder.Line(next, !c.textEndsInData || next < c.dataEnd);
  };
  CutChunk(c, line);
}

}  // namespace paglet
