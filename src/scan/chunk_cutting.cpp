#include "scan/chunk_cutting.h"

#include <algorithm>
#include <array>
#include <bit>
#include <span>
#include <string_view>

#include "scan/file_screen_line.h"
#include "scan/line_end_blocks.h"
#include "scan/line_ends.h"
#include "scan/screen_line.h"

namespace paglet {
namespace {

// Screen lines between checkpoints: a page start is then found by cutting
// at most this many lines again.
constexpr std::int64_t kCheckpointLines = 64;
constexpr std::int64_t kBlockBytes = 64;
// Kept pages no further apart than kReadAgainBytes on average are read
// again in one piece of at most kReadGroupBytes.
constexpr std::int64_t kReadAgainBytes = 8 * 1024;
constexpr std::int64_t kReadGroupBytes = 64 * 1024;

// Where in `storage` file offset `offset` goes so that the copy from the
// page cache runs on the same cache-line alignment as the file.
char* AlignedFor(std::vector<char>& storage, std::int64_t offset) {
  const auto address = reinterpret_cast<std::uintptr_t>(storage.data());
  return storage.data() + ((static_cast<std::uintptr_t>(offset) - address) & 63u);
}

// The offset in the chunk's data of `p`.
std::int64_t OffsetOf(const CountedChunk& c, const char* p) { return c.dataBase + (p - c.data); }

// The first file line that starts at or after the chunk's begin.
std::int64_t FirstFileLineStart(const CountedChunk& c) {
  const std::int64_t begin = c.plan.begin;
  if (c.plan.lineStartAtBegin || c.dataEnd <= begin) return begin;
  const char* end = c.At(c.dataEnd);
  const char* before = c.At(begin - 1);
  if (*before == kCr || *before == kLf) return OffsetOf(c, AfterLineEnd(before, end));
  const char* e = FirstLineEnd(c.At(begin), end);
  return e == end ? c.dataEnd : OffsetOf(c, AfterLineEnd(e, end));
}

// The screen lines of the file line [pos, textEnd), `tabFree` when it
// holds no tab, else it holds one.
std::int64_t LinesOf(const CountedChunk& c, std::int64_t pos, std::int64_t textEnd, bool tabFree) {
  const std::string_view line(c.At(pos), static_cast<std::size_t>(textEnd - pos));
  if (c.form.encoding == TextEncoding::Cp437 && !c.form.formatted) {
    return static_cast<std::int64_t>(tabFree ? TabFreeScreenLinesOf(line)
                                             : TabbedScreenLinesOf(line));
  }
  const std::size_t hidden = HiddenBytesAt(line, c.form.encoding, pos);
  return static_cast<std::int64_t>(FileScreenLinesOf(line.substr(hidden), c.form));
}

// The file line at `pos` cut as the display cuts it, its screen lines
// added to the chunk's. Meets any Ctrl+Z and ends the data there. Returns
// where the next file line starts, or -1 when this one runs on past the
// data.
std::int64_t CountFileLine(CountedChunk& c, std::int64_t pos) {
  LineStops stops(c.At(pos), c.At(c.dataEnd));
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
    textEnd = OffsetOf(c, e);
    if (*e == kCtrlZ) {
      c.dataEnd = lineEnd = textEnd;
      c.textEndsInData = true;
    } else {
      lineEnd = OffsetOf(c, AfterLineEnd(e, c.At(c.dataEnd)));
    }
  }
  // Short of the text's end, a line must end before the data does: the
  // byte after it tells whether a CR has its LF and whether text remains.
  if (!c.textEndsInData && lineEnd >= c.dataEnd) return -1;
  if (lineEnd == pos) return pos;
  // Most lines fit the screen, widened: one screen line. A tab that ends
  // the line goes, unless it is the line's only character. In a UTF-8
  // line a byte's place is never before its character's, so measured by
  // bytes a line that fits fits.
  const auto length = static_cast<std::size_t>(textEnd - pos);
  std::size_t columns = length + added;
  if (tabs && lastTab == c.At(textEnd) - 1 && lastTabAt != 1) columns -= lastTabWidth;
  if (length <= kScreenLineWidth && columns <= kScreenLineWidth) {
    ++c.lines;
  } else {
    c.lines += LinesOf(c, pos, textEnd, !tabs);
  }
  return lineEnd;
}

// Where the text of the file line [pos, e] ends, `e` the bit of its line
// end: the bit of a CR LF is its LF's.
std::int64_t TextEndOf(const CountedChunk& c, std::int64_t pos, std::int64_t e) {
  return e > pos && *c.At(e) == kLf && *c.At(e - 1) == kCr ? e - 1 : e;
}

// `value`, opaque to the compiler: it can neither split a condition so
// hidden into two branches nor turn a select on it into one. Where the
// text decides a condition, a branch on it is mispredicted for one block
// in four or five.
template <typename T>
inline T Unforeseen(T value) {
  asm("" : "+r"(value));
  return value;
}

// `yes` where `pick` holds, else `no`, with no branch.
inline std::int64_t Choose(bool pick, std::int64_t yes, std::int64_t no) {
  const std::uint64_t all = Unforeseen(pick ? ~std::uint64_t{0} : 0);
  return no ^ static_cast<std::int64_t>(static_cast<std::uint64_t>(yes ^ no) & all);
}

// A file line without a tab found longer than the screen, put by to be
// cut with others; they are all cut before a checkpoint is kept, so that
// its count of lines is whole.
struct LongLine {
  std::int64_t pos = 0;
  std::int64_t end = 0;  // its line end's bit, a CR LF's at its LF
};
constexpr std::size_t kLongLinesPutBy = 64;

// The screen lines that `lines` take beyond one each.
std::int64_t CutLongLines(const CountedChunk& c, std::span<const LongLine> lines) {
  std::int64_t more = 0;
  for (const LongLine& line : lines) {
    more += LinesOf(c, line.pos, TextEndOf(c, line.pos, line.end), true) - 1;
  }
  return more;
}

// Counts the chunk's screen lines, keeping a checkpoint every
// kCheckpointLines or so, the blocks read the way of `Blocks`. Most of the
// text goes 64 bytes at a time: in a run without a tab or Ctrl+Z only a
// line longer than the screen is more than one screen line.
template <typename Blocks>
[[gnu::always_inline]] inline void CountLinesWith(CountedChunk& c) {
  c.lines = 0;
  c.checkpoints.clear();
  c.resumeAt = -1;
  std::int64_t pos = std::max(FirstFileLineStart(c), c.plan.begin);
  if (pos >= c.dataEnd) {
    c.textEnds = c.textEndsInData;
    return;
  }
  std::int64_t nextCheckpoint = 0;
  // The long lines put by and not yet cut: the first longCount of these.
  std::array<LongLine, kLongLinesPutBy> longLines;
  while (pos < c.plan.end && pos < c.dataEnd) {
    if (c.lines >= nextCheckpoint) {
      c.checkpoints.push_back(
          {static_cast<std::uint32_t>(pos - c.dataBase), static_cast<std::uint32_t>(c.lines)});
      nextCheckpoint = c.lines + kCheckpointLines;
    }
    // A block is read with the byte after it, for a CR's LF. The loop
    // keeps its figures in locals, which no store through `c` can touch.
    const char* const data = c.data - c.dataBase;
    const std::int64_t blocksEnd = std::min(c.plan.end, c.dataEnd - 1);
    std::int64_t lines = c.lines;
    std::int64_t checkpointAt = nextCheckpoint;
    // The tabs met so far in the line at pos.
    int tabs = 0;
    std::size_t longCount = 0;
    for (std::int64_t b = pos; b + kBlockBytes <= blocksEnd; b += kBlockBytes) {
      const LineEndBits bits = Blocks::At(data + b, data[b + kBlockBytes]);
      if (bits.textEnds != 0) break;
      if ((tabs | bits.tabs) == 0) {
        // Lines that begin in the block are shorter than it: only the one
        // that began before it can be longer than the screen, and without
        // a tab it is put by to be cut with others, with no branch, since
        // whether a line is long is as hard to foresee as the text, and
        // how the lines put by are cut less so. A block without a line end
        // leaves pos where it is. Bits set beyond the ends keep the counts
        // of their bits from asking whether there are any.
        const std::int64_t firstEnd = b + std::countr_zero(bits.ends | std::uint64_t{1} << 63);
        const std::int64_t lastEnd = b + 63 - std::countl_zero(bits.ends | 1);
        const bool longLine = Unforeseen(
            (bits.ends != 0) & (firstEnd - pos > static_cast<std::int64_t>(kScreenLineWidth)));
        longLines[longCount] = {pos, firstEnd};
        longCount += longLine ? 1 : 0;
        if (longCount == kLongLinesPutBy) {
          lines += CutLongLines(c, longLines);
          longCount = 0;
        }
        lines += Blocks::Count(bits.ends);
        pos = Choose(bits.ends != 0, lastEnd + 1, pos);
      } else if (bits.ends == 0) {
        tabs += Blocks::Count(bits.tabs);
      } else {
        // With tabs, line by line: a tab takes nine columns at most (one
        // in column 7 of 8), so a line so measured that fits the screen
        // fits it; the others are laid out.
        for (std::uint64_t ends = bits.ends; ends != 0; ends &= ends - 1) {
          const int at = std::countr_zero(ends);
          const int from = static_cast<int>(std::max<std::int64_t>(pos - b, 0));
          const std::uint64_t lineTabs =
              (bits.tabs >> from) & ((std::uint64_t{1} << (at - from)) - 1);
          tabs += Blocks::Count(lineTabs);
          const std::int64_t e = b + at;
          if (e - pos + 8 * tabs <= static_cast<std::int64_t>(kScreenLineWidth)) {
            ++lines;
          } else {
            lines += LinesOf(c, pos, TextEndOf(c, pos, e), tabs == 0);
          }
          pos = e + 1;
          tabs = 0;
        }
        tabs = pos - b < kBlockBytes ? Blocks::Count(bits.tabs >> (pos - b)) : 0;
      }
      if (lines >= checkpointAt) {
        lines += CutLongLines(c, std::span(longLines).first(longCount));
        longCount = 0;
        c.checkpoints.push_back(
            {static_cast<std::uint32_t>(pos - c.dataBase), static_cast<std::uint32_t>(lines)});
        checkpointAt = lines + kCheckpointLines;
      }
    }
    c.lines = lines + CutLongLines(c, std::span(longLines).first(longCount));
    nextCheckpoint = checkpointAt;
    if (pos >= c.plan.end) break;
    const std::int64_t next = CountFileLine(c, pos);
    if (next < 0) {
      c.resumeAt = pos;
      return;
    }
    pos = next;
  }
  // A Ctrl+Z where the next chunk's lines would begin ends the text here:
  // that chunk holds no line to say so, and a page would begin after the
  // last screen line.
  if (pos >= c.plan.end && pos < c.dataEnd && *c.At(pos) == kCtrlZ) {
    c.dataEnd = pos;
    c.textEndsInData = true;
  }
  c.textEnds = c.textEndsInData && pos >= c.dataEnd;
}

void CountLines(CountedChunk& c, BaselineBlocks) { CountLinesWith<BaselineBlocks>(c); }
#if defined(__x86_64__)
[[gnu::target("avx2," PAGLET_BIT_INSTRUCTIONS)]] void CountLines(CountedChunk& c, Avx2Blocks) {
  CountLinesWith<Avx2Blocks>(c);
}
[[gnu::target("avx512f,avx512bw," PAGLET_BIT_INSTRUCTIONS)]] void CountLines(CountedChunk& c,
                                                                             Avx512Blocks) {
  CountLinesWith<Avx512Blocks>(c);
}
#endif

// These are the bytes of a chunk read again for its page starts, those in
// [base, end).
struct BytesAgain {
  const char* data = nullptr;
  std::int64_t base = 0;
  std::int64_t end = 0;

  const char* At(std::int64_t offset) const { return data + (offset - base); }
};

// Finds the pages among the chunk's screen lines from the file line at
// `pos` on, until `finder` has counted `until` lines. Every file line that
// starts in `bytes` before the target is reached also ends in them.
void FindPages(const PagesToFind& c, const BytesAgain& bytes, std::int64_t pos, PageFinder& finder,
               std::int64_t until) {
  // Short of the text's end, every line ends before the data does.
  auto remains = [&c](std::int64_t next) { return !c.textEndsInData || next < c.dataEnd; };
  const char* end = bytes.At(bytes.end);
  while (finder.lines < until && pos < c.end && pos < bytes.end && pos != c.resumeAt) {
    const char* e = FirstLineEnd(bytes.At(pos), end);
    const std::int64_t lineEnd =
        e == end ? bytes.end : bytes.base + (AfterLineEnd(e, end) - bytes.data);
    std::string_view rest(bytes.At(pos), static_cast<std::size_t>(e - bytes.At(pos)));
    if (rest.size() <= kScreenLineWidth && rest.find(kTabCharacter) == std::string_view::npos) {
      finder.Line(lineEnd, remains(lineEnd));
    } else {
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
    }
    pos = lineEnd;
  }
}

}  // namespace

void CountChunk(const ChunkPlan& plan, const ScanSource& source, std::int64_t length, TextForm form,
                BlockInstructions blocks, CountedChunk& c) {
  c.plan = plan;
  c.form = form;
  c.dataBase = plan.lineStartAtBegin ? plan.begin : plan.begin - 1;
  const std::int64_t want = plan.dataEnd - c.dataBase;
  const auto room = static_cast<std::size_t>(want + kBlockBytes + 1);
  if (c.storage.size() < room) c.storage.resize(room);
  char* to = AlignedFor(c.storage, c.dataBase);
  const auto got = static_cast<std::int64_t>(
      source(c.dataBase, std::span<char>(to, static_cast<std::size_t>(want))));
  c.data = to;
  c.dataEnd = c.dataBase + got;
  c.textEndsInData = got < want || c.dataEnd == length;
  switch (UsableBlockInstructions(blocks)) {
#if defined(__x86_64__)
    case BlockInstructions::Avx512: return CountLines(c, Avx512Blocks{});
    case BlockInstructions::Avx2: return CountLines(c, Avx2Blocks{});
#endif
    default: return CountLines(c, BaselineBlocks{});
  }
}

void PagesToFindIn(const CountedChunk& c, std::int64_t linesBefore, PagesToFind& find) {
  find.end = c.plan.end;
  find.dataEnd = c.dataEnd;
  find.textEndsInData = c.textEndsInData;
  find.resumeAt = c.resumeAt;
  find.form = c.form;
  find.kept.clear();
  const std::int64_t total = linesBefore + c.lines;
  // A page begins after every 23rd screen line, but for the one that ends
  // the text.
  const std::int64_t lastBoundary =
      c.textEnds && c.lines > 0 && total % kPageLines == 0 ? total - 1 : total;
  find.count = lastBoundary / kPageLines - linesBefore / kPageLines;
  constexpr std::int64_t kKeptLines = std::int64_t{kPageLines} * kKeepEveryPage;
  for (std::int64_t kept = (linesBefore / kKeptLines + 1) * kKeptLines; kept <= lastBoundary;
       kept += kKeptLines) {
    const auto next =
        std::upper_bound(c.checkpoints.begin(), c.checkpoints.end(), kept - linesBefore - 1,
                         [](std::int64_t lines, const CountedChunk::Checkpoint& at) {
                           return lines < at.linesBefore;
                         });
    const auto checkpoint = std::prev(next);
    // The kept page's line ends before the next checkpoint, where a file
    // line starts; after the last one it ends within the data.
    find.kept.push_back({.line = kept,
                         .linesBefore = linesBefore + checkpoint->linesBefore,
                         .from = c.dataBase + checkpoint->start,
                         .to = next == c.checkpoints.end() ? c.dataEnd : c.dataBase + next->start});
  }
}

void FindKeptPages(const PagesToFind& find, const ScanSource& source, std::vector<char>& bytes,
                   FoundPages& pages) {
  pages.Clear();
  BytesAgain again;
  auto readAgain = [&](std::int64_t from, std::int64_t to) {
    const auto want = static_cast<std::size_t>(to - from);
    if (bytes.size() < want) bytes.resize(want);
    const std::size_t got = source(from, std::span<char>(bytes.data(), want));
    again = {.data = bytes.data(), .base = from, .end = from + static_cast<std::int64_t>(got)};
  };
  // Kept pages close together, as in a run of short lines, are found in
  // one read of a group of them, up to kReadAgainBytes for each and
  // kReadGroupBytes in all; others each in a read of its own.
  const auto& kept = find.kept;
  for (std::size_t first = 0; first < kept.size();) {
    std::size_t last = first;
    while (last + 1 < kept.size()) {
      const std::int64_t span = kept[last + 1].to - kept[first].from;
      const auto members = static_cast<std::int64_t>(last + 2 - first);
      if (span > kReadGroupBytes || span > members * kReadAgainBytes) break;
      ++last;
    }
    readAgain(kept[first].from, kept[last].to);
    for (std::size_t k = first; k <= last; ++k) {
      PageFinder finder{kept[k].linesBefore, &pages};
      FindPages(find, again, kept[k].from, finder, kept[k].line);
    }
    first = last + 1;
  }
  pages.count = find.count;
}

}  // namespace paglet
