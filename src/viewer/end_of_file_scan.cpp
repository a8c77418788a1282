#include "viewer/end_of_file_scan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/view_state.h"
#include "viewer/line_layout.h"

namespace paglet {
namespace {

constexpr std::int64_t kWidth = 80;
constexpr std::int64_t kRuleBlockBytes = 1024;
constexpr std::int64_t kFigureEveryBytes = 8 * 1024 * 1024;
constexpr auto kPollEvery = std::chrono::milliseconds(2);
constexpr char kCR = 13;
constexpr char kLF = 10;
constexpr char kCtrlZ = 26;

using BreakTable = std::array<bool, 256>;

const BreakTable& Breaks() {
  static const BreakTable table = [] {
    BreakTable t{};
    for (int c = 0; c < 256; ++c)
      t[static_cast<std::size_t>(c)] = IsBreakCharacter(static_cast<unsigned char>(c));
    return t;
  }();
  return table;
}

// The first CR or LF in [p, end), or end.
const char* FirstLineEnd(const char* p, const char* end) {
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8(kCR);
  const __m128i lf = _mm_set1_epi8(kLF);
  while (end - p >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const unsigned mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf))));
    if (mask != 0) return p + std::countr_zero(mask);
    p += 16;
  }
#endif
  while (p < end && *p != kCR && *p != kLF) ++p;
  return p;
}

// How long a screen line cut from a file line of more than 80 characters
// is: up to the last break character of its first 80.
std::int64_t CutWidth(const char* line, const BreakTable& breaks) {
  for (std::int64_t k = kWidth; k >= 1; --k) {
    if (breaks[static_cast<unsigned char>(line[k - 1])]) return k;
  }
  return kWidth;
}

// Cuts the file line [start, end), line end included, into screen lines;
// `line` is told where each one ends. `at` is the byte at `start`.
template <typename Sink>
void CutFileLine(const char* at, std::int64_t start, std::int64_t end, const BreakTable& breaks,
                 Sink& line) {
  while (end - start > kWidth) {
    const std::int64_t w = CutWidth(at, breaks);
    at += w;
    start += w;
    line(start);
  }
  line(end);
}

// Where in `storage` file offset `offset` goes so that the copy from the
// page cache runs on the same cache-line alignment as the file, which the
// kernel copies several times faster; at least `from` bytes in.
std::size_t AlignedIndex(const std::vector<char>& storage, std::int64_t offset, std::size_t from) {
  const auto address = reinterpret_cast<std::uintptr_t>(storage.data()) + from;
  return from + ((static_cast<std::uintptr_t>(offset) - address) & 63u);
}

// Cuts screen lines one at a time from a screen-line start, reading the
// source in aligned blocks as the rule does: only when the bytes read
// cannot yet decide the next cut.
class SequentialCutter {
 public:
  SequentialCutter(const ScanSource& source, std::int64_t length, std::int64_t blockBytes,
                   std::int64_t from)
      : source_(source),
        length_(length),
        blockBytes_(blockBytes),
        storage_(static_cast<std::size_t>(blockBytes + kKeepRoom + 64)),
        pos_(from),
        readEnd_(from),
        base_(from) {}

  std::int64_t pos() const { return pos_; }
  std::int64_t readEnd() const { return readEnd_; }

  // With every byte read cut, a look at the next one: a Ctrl+Z there ends
  // the text as the end of the file does.
  bool TextRemains() {
    if (pos_ < readEnd_) return true;
    if (!MoreToRead()) return false;
    if (peekedAt_ == readEnd_) return true;
    char next = 0;
    if (source_(readEnd_, std::span<char>(&next, 1)) == 0 || next == kCtrlZ) {
      textEnded_ = true;
      return false;
    }
    peekedAt_ = readEnd_;
    return true;
  }

  bool NeedsBlock() {
    if (!MoreToRead() || readEnd_ - pos_ > kWidth) return false;
    const std::int64_t e = LineEnd();
    // A CR read last may yet be joined by its LF.
    return e < 0 || (e == readEnd_ - 1 && *At(e) == kCR);
  }

  // Reads up to the next block boundary; false when no text was left.
  bool ReadBlock() {
    const std::int64_t kept = readEnd_ - pos_;
    const std::size_t index = AlignedIndex(storage_, readEnd_, static_cast<std::size_t>(kKeepRoom));
    std::memmove(storage_.data() + index - kept, At(pos_), static_cast<std::size_t>(kept));
    index_ = index - static_cast<std::size_t>(kept);
    base_ = pos_;

    const std::int64_t want =
        std::min((readEnd_ / blockBytes_ + 1) * blockBytes_, length_) - readEnd_;
    char* to = storage_.data() + index;
    std::int64_t got = static_cast<std::int64_t>(
        source_(readEnd_, std::span<char>(to, static_cast<std::size_t>(want))));
    if (got < want) textEnded_ = true;
    if (const void* z = std::memchr(to, kCtrlZ, static_cast<std::size_t>(got))) {
      got = static_cast<const char*>(z) - to;
      textEnded_ = true;
    }
    readEnd_ += got;
    return got > 0;
  }

  // Cuts the next screen line; true when it ended its file line.
  bool CutLine() {
    const std::int64_t buffered = readEnd_ - pos_;
    const std::int64_t e = LineEnd();
    std::int64_t c = 0;
    if (e >= 0) {
      c = e - pos_ + 1;
      if (*At(e) == kCR && e + 1 < readEnd_ && *At(e + 1) == kLF) ++c;
    }
    if (c >= 1 && c <= kWidth) {
      pos_ += c;
      return true;
    }
    if (c == 0 && buffered <= kWidth) {
      pos_ = readEnd_;
      return true;
    }
    pos_ += CutWidth(At(pos_), Breaks());
    return false;
  }

 private:
  static constexpr std::int64_t kKeepRoom = 128;  // more than a screen line kept over a read

  bool MoreToRead() const { return !textEnded_ && readEnd_ < length_; }
  const char* At(std::int64_t offset) const {
    return storage_.data() + index_ + static_cast<std::size_t>(offset - base_);
  }

  // The first CR or LF read at or after pos_, or -1.
  std::int64_t LineEnd() {
    if (lineEnd_ >= pos_) return lineEnd_;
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

  const ScanSource& source_;
  std::int64_t length_ = 0;
  std::int64_t blockBytes_ = kRuleBlockBytes;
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

// One chunk of the file, cut on a worker: first its screen lines counted,
// then, once the count of all before it is known, its page starts found.
struct Chunk {
  enum class State { Free, Counting, Counted, Recording, Recorded };

  State state = State::Free;
  std::int64_t begin = 0;  // the chunk owns the file lines that start in [begin, end)
  std::int64_t end = 0;
  bool lineStartAtBegin = false;
  std::vector<char> storage;
  const char* data = nullptr;  // the byte at dataBase
  std::int64_t dataBase = 0;
  std::int64_t dataEnd = 0;
  bool textEndsInData = false;

  std::int64_t firstStart = 0;
  std::int64_t lines = 0;
  std::int64_t resumeAt = -1;  // a file line that runs on past the data
  bool textEnds = false;

  std::int64_t linesBefore = 0;
  std::vector<std::int64_t> pages;         // 1-based starts, in order
  std::vector<std::int64_t> resumedPages;  // those of the line resumed past the data

  const char* At(std::int64_t offset) const { return data + (offset - dataBase); }
};

// The first file line that starts at or after the chunk's begin.
std::int64_t FirstFileLineStart(const Chunk& c) {
  if (c.lineStartAtBegin || c.dataEnd <= c.begin) return c.begin;
  const char before = *c.At(c.begin - 1);
  if (before == kLF) return c.begin;
  if (before == kCR) return *c.At(c.begin) == kLF ? c.begin + 1 : c.begin;
  const char* e = FirstLineEnd(c.At(c.begin), c.At(c.dataEnd));
  if (e == c.At(c.dataEnd)) return c.dataEnd;
  const std::int64_t at = c.begin + (e - c.At(c.begin));
  if (*e == kCR && at + 1 < c.dataEnd && e[1] == kLF) return at + 2;
  return at + 1;
}

// The line ends and Ctrl+Z characters of a run of bytes, found 64 at a
// time and handed out in order.
class TextStops {
 public:
  TextStops(const char* begin, const char* end) : end_(end), window_(begin), mask_(MaskAt(begin)) {}

  // The first CR, LF or Ctrl+Z at or after `p`, or the end. Calls come
  // with `p` never decreasing.
  const char* From(const char* p) {
    if (p >= end_) return end_;
    if (p - window_ >= 64) {
      window_ = p;
      mask_ = MaskAt(p);
    }
    std::uint64_t m = mask_ & (~std::uint64_t{0} << (p - window_));
    while (m == 0) {
      window_ += 64;
      if (window_ >= end_) return end_;
      m = mask_ = MaskAt(window_);
    }
    return window_ + std::countr_zero(m);
  }

 private:
  std::uint64_t MaskAt(const char* w) const {
    std::uint64_t mask = 0;
#if defined(__SSE2__)
    if (end_ - w >= 64) {
      const __m128i cr = _mm_set1_epi8(kCR);
      const __m128i lf = _mm_set1_epi8(kLF);
      const __m128i z = _mm_set1_epi8(kCtrlZ);
      for (int i = 0; i < 4; ++i) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + 16 * i));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)),
                                         _mm_cmpeq_epi8(v, z));
        mask |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(hit)))
                << (16 * i);
      }
      return mask;
    }
#endif
    const std::ptrdiff_t n = std::min<std::ptrdiff_t>(64, end_ - w);
    for (std::ptrdiff_t i = 0; i < n; ++i) {
      if (w[i] == kCR || w[i] == kLF || w[i] == kCtrlZ) mask |= std::uint64_t{1} << i;
    }
    return mask;
  }

  const char* end_ = nullptr;
  const char* window_ = nullptr;
  std::uint64_t mask_ = 0;
};

// Cuts the chunk's file lines; `line` hears every screen line's end. The
// first pass meets any Ctrl+Z and ends the data there for the second.
template <typename Sink>
void CutChunk(Chunk& c, Sink& line) {
  const BreakTable& breaks = Breaks();
  std::int64_t pos = c.firstStart;
  c.resumeAt = -1;
  if (pos >= c.dataEnd) {
    c.textEnds = c.textEndsInData;
    return;
  }
  TextStops stops(c.At(pos), c.At(c.dataEnd));
  while (pos < c.end && pos < c.dataEnd) {
    const char* e = stops.From(c.At(pos));
    std::int64_t lineEnd = c.dataEnd;
    if (e != c.At(c.dataEnd)) {
      const std::int64_t at = pos + (e - c.At(pos));
      if (*e == kCtrlZ) {
        c.dataEnd = lineEnd = at;
        c.textEndsInData = true;
      } else {
        lineEnd = (*e == kCR && at + 1 < c.dataEnd && e[1] == kLF) ? at + 2 : at + 1;
      }
    }
    // Short of the text's end, a line must end before the data does: the
    // byte after it tells whether a CR has its LF and whether text remains.
    if (!c.textEndsInData && lineEnd >= c.dataEnd) {
      c.resumeAt = pos;
      return;
    }
    if (lineEnd > pos) CutFileLine(c.At(pos), pos, lineEnd, breaks, line);
    pos = lineEnd;
  }
  c.textEnds = c.textEndsInData && pos >= c.dataEnd;
}

// Reads the chunk, then counts its screen lines.
void CountChunk(Chunk& c, const ScanSource& source, std::int64_t length) {
  char* to = c.storage.data() + AlignedIndex(c.storage, c.dataBase, 0);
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

// Counts screen lines and keeps the starts of the pages they end.
struct PageFinder {
  std::int64_t lines = 0;  // in the whole text
  std::vector<std::int64_t>* pages = nullptr;

  // A page ends every 23 lines, and the next one begins if text remains.
  void Line(std::int64_t next, bool textRemains) {
    ++lines;
    if (lines % kPageLines == 0 && textRemains) pages->push_back(next + 1);
  }
};

void RecordChunk(Chunk& c) {
  c.pages.clear();
  PageFinder finder{c.linesBefore, &c.pages};
  // Short of the text's end, every line ends before the data does.
  auto line = [&finder, &c](std::int64_t next) {
    finder.Line(next, !c.textEndsInData || next < c.dataEnd);
  };
  CutChunk(c, line);
}

// Workers that count and record chunks handed to them; joined on the way
// out, however the scan ends.
class ChunkWorkers {
 public:
  ChunkWorkers(int count, const ScanSource& source, std::int64_t length)
      : source_(source), length_(length) {
    for (int i = 0; i < count; ++i) threads_.emplace_back([this] { Work(); });
  }
  ~ChunkWorkers() {
    {
      std::lock_guard lock(mutex_);
      quit_ = true;
      tasks_.clear();
    }
    workReady_.notify_all();
    for (std::thread& t : threads_) t.join();
  }
  ChunkWorkers(const ChunkWorkers&) = delete;
  ChunkWorkers& operator=(const ChunkWorkers&) = delete;

  std::mutex& mutex() { return mutex_; }
  // With the mutex held.
  void Hand(Chunk& c, Chunk::State state) {
    c.state = state;
    tasks_.push_back(&c);
    workReady_.notify_one();
  }
  // With the mutex held: until a worker finished something or `timeout`.
  void AwaitProgress(std::unique_lock<std::mutex>& lock,
                     std::chrono::steady_clock::duration timeout) {
    progress_.wait_for(lock, timeout);
  }

 private:
  void Work() {
    std::unique_lock lock(mutex_);
    while (true) {
      workReady_.wait(lock, [this] { return quit_ || !tasks_.empty(); });
      if (quit_) return;
      Chunk& c = *tasks_.front();
      tasks_.pop_front();
      const bool counting = c.state == Chunk::State::Counting;
      lock.unlock();
      if (counting) {
        CountChunk(c, source_, length_);
      } else {
        RecordChunk(c);
      }
      lock.lock();
      c.state = counting ? Chunk::State::Counted : Chunk::State::Recorded;
      progress_.notify_one();
    }
  }

  const ScanSource& source_;
  std::int64_t length_ = 0;
  std::mutex mutex_;
  std::condition_variable workReady_;
  std::condition_variable progress_;
  std::deque<Chunk*> tasks_;
  bool quit_ = false;
  std::vector<std::thread> threads_;
};

class Scan {
 public:
  Scan(const ScanSource& source, std::int64_t length, const ScanHooks& hooks, PageStarts& pages,
       const ScanTuning& tuning)
      : source_(source), length_(length), hooks_(hooks), pages_(pages), tuning_(tuning) {}

  bool Run() {
    pages_.Record(0, 1);
    SequentialCutter rule(source_, length_, kRuleBlockBytes, 0);
    do {
      switch (Poll()) {
        case ScanKey::Stop: return false;
        case ScanKey::None: return CutInChunks(rule.pos());
        case ScanKey::Other: break;
      }
      while (rule.NeedsBlock()) {
        const std::int64_t block = rule.readEnd();
        if (!rule.ReadBlock()) break;
        ShowFigure(block, rule.pos() + 1);
        switch (Poll()) {
          case ScanKey::Stop: return false;
          case ScanKey::None: return CutInChunks(rule.pos());
          case ScanKey::Other: break;
        }
      }
      if (!rule.TextRemains()) break;
      rule.CutLine();
      ScreenLineCut(rule.pos(), rule.TextRemains());
    } while (rule.TextRemains());
    return true;
  }

 private:
  // Once no key is waiting the rest is cut in chunks, on the workers, and
  // the keyboard is polled between them.
  bool CutInChunks(std::int64_t from) {
    if (from >= length_) return true;
    const int workers = WorkerCount(from);
    std::vector<Chunk> chunks(static_cast<std::size_t>(2 * workers + 2));
    for (Chunk& c : chunks) {
      c.storage.resize(static_cast<std::size_t>(tuning_.chunkBytes + tuning_.marginBytes + 1 + 64));
    }
    ChunkWorkers pool(workers, source_, length_);

    std::int64_t nextBegin = from;
    std::int64_t planned = 0;  // chunks handed out to be read and counted
    std::int64_t counted = 0;  // chunks whose lines are added up
    std::int64_t stitched = 0;
    std::int64_t last = -1;  // the chunk where the text ends, once known
    auto slot = [&chunks](std::int64_t n) -> Chunk& {
      return chunks[static_cast<std::size_t>(n) % chunks.size()];
    };
    auto lastPoll = std::chrono::steady_clock::now();

    std::unique_lock lock(pool.mutex());
    while (last < 0 || stitched <= last) {
      bool busy = false;
      while (last < 0 && nextBegin < length_ && slot(planned).state == Chunk::State::Free) {
        Chunk& c = slot(planned);
        Plan(c, nextBegin, from);
        nextBegin = c.end;
        pool.Hand(c, Chunk::State::Counting);
        ++planned;
        busy = true;
      }
      while (counted < planned && (last < 0 || counted <= last) &&
             slot(counted).state == Chunk::State::Counted) {
        Chunk& c = slot(counted);
        c.linesBefore = lines_;
        lines_ += c.lines;
        if (c.resumeAt >= 0) {
          lock.unlock();
          const bool stopped = !ResumeFileLine(c);
          lock.lock();
          if (stopped) return false;
        }
        if (c.textEnds) last = counted;
        pool.Hand(c, Chunk::State::Recording);
        ++counted;
        busy = true;
      }
      while (stitched < counted && slot(stitched).state == Chunk::State::Recorded) {
        Chunk& c = slot(stitched);
        Stitch(c);
        c.state = Chunk::State::Free;
        ++stitched;
        busy = true;
      }
      const auto now = std::chrono::steady_clock::now();
      if (now - lastPoll < kPollEvery) {
        if (!busy) pool.AwaitProgress(lock, kPollEvery - (now - lastPoll));
        continue;
      }
      lastPoll = now;
      lock.unlock();
      const bool stop = Poll() == ScanKey::Stop;
      lock.lock();
      if (stop) return false;
    }
    lock.unlock();
    ShowLastFigure();
    return true;
  }

  int WorkerCount(std::int64_t from) const {
    const int wanted = tuning_.workers > 0
                           ? tuning_.workers
                           : static_cast<int>(std::thread::hardware_concurrency()) - 1;
    const std::int64_t chunks = (length_ - from) / tuning_.chunkBytes + 1;
    return static_cast<int>(std::clamp<std::int64_t>(chunks, 1, std::max(wanted, 1)));
  }

  void Plan(Chunk& c, std::int64_t begin, std::int64_t from) const {
    c.begin = begin;
    c.end = std::min((begin / tuning_.chunkBytes + 1) * tuning_.chunkBytes, length_);
    c.lineStartAtBegin = begin == from;
    c.dataBase = c.lineStartAtBegin ? begin : begin - 1;
    c.dataEnd = std::min(c.end + tuning_.marginBytes, length_);
    c.textEnds = false;
    c.resumedPages.clear();
  }

  // The file line that ran on past the chunk's data, cut here in blocks;
  // its screen lines count before the next chunk's. False when stopped.
  bool ResumeFileLine(Chunk& c) {
    SequentialCutter cutter(source_, length_, tuning_.streamBlockBytes, c.resumeAt);
    PageFinder finder{lines_, &c.resumedPages};
    while (true) {
      while (cutter.NeedsBlock()) {
        if (!cutter.ReadBlock()) break;
        if (Poll() == ScanKey::Stop) return false;
        // A file line of many megabytes is cut here alone: its progress
        // is shown from here too, at the line's own cutting point.
        if (cutter.readEnd() - lastFigureBlock_ >= kFigureEveryBytes) {
          ShowFigure(cutter.readEnd() / kRuleBlockBytes * kRuleBlockBytes, cutter.pos() + 1);
        }
      }
      if (!cutter.TextRemains()) break;
      const bool fileLineEnded = cutter.CutLine();
      finder.Line(cutter.pos(), cutter.TextRemains());
      if (fileLineEnded) break;
    }
    lines_ = finder.lines;
    c.textEnds = !cutter.TextRemains();
    if (c.textEnds) textEnd_ = cutter.pos();
    return true;
  }

  void Stitch(const Chunk& c) {
    for (const auto* list : {&c.pages, &c.resumedPages}) {
      for (const std::int64_t start : *list) RecordPage(start);
    }
    if (c.textEnds && c.resumeAt < 0) textEnd_ = c.dataEnd;
    if (!c.textEnds && c.end - lastFigureBlock_ >= kFigureEveryBytes) {
      const std::int64_t block = c.end / kRuleBlockBytes * kRuleBlockBytes;
      ShowFigure(block, FigureAt(block));
    }
  }

  ScanKey Poll() const { return hooks_.poll ? hooks_.poll() : ScanKey::None; }

  void ScreenLineCut(std::int64_t next, bool textRemains) {
    ++lines_;
    if (lines_ % kPageLines == 0 && textRemains) RecordPage(next + 1);
  }

  void RecordPage(std::int64_t start) {
    if (page_ == std::numeric_limits<std::int32_t>::max()) return;
    ++page_;
    pages_.Record(page_, start);
    pages_.lastKnownPage = page_;
  }

  void ShowFigure(std::int64_t block, std::int64_t figure) {
    lastFigureBlock_ = block;
    if (hooks_.progress) hooks_.progress(figure);
  }

  // The rule's last figure is shown however the chunks fell.
  void ShowLastFigure() {
    if (textEnd_ <= 0) return;
    const std::int64_t block = (textEnd_ - 1) / kRuleBlockBytes * kRuleBlockBytes;
    if (block > lastFigureBlock_) ShowFigure(block, FigureAt(block));
  }

  // The figure the rule shows on reading the block at `block`: cut again
  // from the last page start far enough before it that the rule could not
  // have read that block yet.
  std::int64_t FigureAt(std::int64_t block) const {
    const auto known = pages_.starts.begin() + page_ + 1;
    const auto after = std::upper_bound(pages_.starts.begin(), known, block - kWidth);
    const std::int64_t from = after == pages_.starts.begin() ? 0 : *(after - 1) - 1;
    SequentialCutter cutter(source_, length_, kRuleBlockBytes, from);
    while (true) {
      if (cutter.NeedsBlock()) {
        if (cutter.readEnd() == block || !cutter.ReadBlock()) return cutter.pos() + 1;
        continue;
      }
      if (!cutter.TextRemains()) return cutter.pos() + 1;
      cutter.CutLine();
    }
  }

  const ScanSource& source_;
  std::int64_t length_ = 0;
  const ScanHooks& hooks_;
  PageStarts& pages_;
  const ScanTuning& tuning_;
  std::int64_t lines_ = 0;  // screen lines cut so far
  std::int32_t page_ = 0;
  std::int64_t textEnd_ = 0;
  std::int64_t lastFigureBlock_ = -1;
};

}  // namespace

bool ScanPageStarts(const ScanSource& source, std::int64_t length, const ScanHooks& hooks,
                    PageStarts& pages, const ScanTuning& tuning) {
  Scan scan(source, length, hooks, pages, tuning);
  return scan.Run();
}

}  // namespace paglet
