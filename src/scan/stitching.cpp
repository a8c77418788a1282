#include "scan/stitching.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

#include "scan/chunk_cutting.h"
#include "scan/progress_figures.h"
#include "scan/worker_pool.h"

namespace paglet {
namespace {

constexpr auto kPollEvery = std::chrono::milliseconds(2);
constexpr std::int64_t kLastPage = std::numeric_limits<std::int32_t>::max();

class Scan {
 public:
  Scan(const ScanSource& source, std::int64_t length, const ScanHooks& hooks, PageStarts& pages,
       const ScanTuning& tuning, TextEncoding encoding)
      : source_(source),
        length_(length),
        hooks_(hooks),
        pages_(pages),
        tuning_(tuning),
        encoding_(encoding),
        figures_(source, length, hooks_.progress, encoding) {}

  bool Run() {
    pages_.Record(0, 1);
    PageReader rule(source_, length_, 0, kFigureBlockBytes, encoding_);
    do {
      switch (Poll()) {
        case ScanKey::Stop: return false;
        case ScanKey::None: return CutInChunks(rule.pos());
        case ScanKey::Other: break;
      }
      while (rule.NeedsBlock()) {
        const std::int64_t block = rule.readEnd();
        if (!rule.ReadBlock()) break;
        figures_.Read(block, rule.pos() + 1);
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
    std::vector<Chunk> chunks(static_cast<std::size_t>(workers + 2));
    chunkBytes_ = std::clamp(
        tuning_.bufferBytes / static_cast<std::int64_t>(chunks.size()) - tuning_.marginBytes,
        tuning_.minChunkBytes, tuning_.maxChunkBytes);
    for (Chunk& c : chunks) {
      c.storage.resize(static_cast<std::size_t>(chunkBytes_ + tuning_.marginBytes + 1 + 64));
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
    figures_.Last(textEnd_, pages_, page_);
    return true;
  }

  int WorkerCount(std::int64_t from) const {
    const int wanted = tuning_.workers > 0
                           ? tuning_.workers
                           : static_cast<int>(std::thread::hardware_concurrency()) - 1;
    const std::int64_t chunks = (length_ - from) / tuning_.minChunkBytes + 1;
    return static_cast<int>(std::clamp<std::int64_t>(chunks, 1, std::max(wanted, 1)));
  }

  void Plan(Chunk& c, std::int64_t begin, std::int64_t from) const {
    c.begin = begin;
    c.encoding = encoding_;
    c.end = std::min((begin / chunkBytes_ + 1) * chunkBytes_, length_);
    c.lineStartAtBegin = begin == from;
    c.dataBase = c.lineStartAtBegin ? begin : begin - 1;
    c.dataEnd = std::min(c.end + tuning_.marginBytes, length_);
    c.textEnds = false;
    c.resumedPages.Clear();
  }

  // The file line that ran on past the chunk's data, cut here in blocks;
  // its screen lines count before the next chunk's. False when stopped.
  bool ResumeFileLine(Chunk& c) {
    PageReader reader(source_, length_, c.resumeAt, tuning_.streamBlockBytes, encoding_);
    PageFinder finder{lines_, &c.resumedPages};
    while (true) {
      while (reader.NeedsBlock()) {
        if (!reader.ReadBlock()) break;
        if (Poll() == ScanKey::Stop) return false;
        // A file line of many megabytes is cut here alone: its progress
        // is shown from here too, at the line's own cutting point.
        figures_.LongLine(reader.readEnd(), reader.pos());
      }
      if (!reader.TextRemains()) break;
      const bool fileLineEnded = reader.CutLine().endsFileLine;
      finder.Line(reader.pos(), reader.TextRemains());
      if (fileLineEnded) break;
    }
    lines_ = finder.lines;
    c.textEnds = !reader.TextRemains();
    if (c.textEnds) textEnd_ = reader.pos();
    return true;
  }

  void Stitch(const Chunk& c) {
    for (const FoundPages* found : {&c.pages, &c.resumedPages}) {
      for (const FoundPages::Kept& kept : found->kept) {
        if (kept.page <= kLastPage) pages_.Record(static_cast<std::int32_t>(kept.page), kept.start);
      }
      page_ = static_cast<std::int32_t>(std::min<std::int64_t>(page_ + found->count, kLastPage));
    }
    pages_.lastKnownPage = page_;
    if (c.textEnds && c.resumeAt < 0) textEnd_ = c.dataEnd;
    if (!c.textEnds) figures_.CutTo(c.end, pages_, page_);
  }

  ScanKey Poll() const { return hooks_.poll ? hooks_.poll() : ScanKey::None; }

  void ScreenLineCut(std::int64_t next, bool textRemains) {
    ++lines_;
    if (lines_ % kScreenLinesPerPage == 0 && textRemains) RecordPage(next + 1);
  }

  void RecordPage(std::int64_t start) {
    if (page_ == kLastPage) return;
    ++page_;
    pages_.Record(page_, start);
    pages_.lastKnownPage = page_;
  }

  const ScanSource& source_;
  std::int64_t length_ = 0;
  const ScanHooks& hooks_;
  PageStarts& pages_;
  const ScanTuning& tuning_;
  TextEncoding encoding_ = TextEncoding::Cp437;
  ProgressFigures figures_;
  std::int64_t chunkBytes_ = 0;
  std::int64_t lines_ = 0;  // screen lines cut so far
  std::int32_t page_ = 0;
  std::int64_t textEnd_ = 0;
};

}  // namespace

bool ScanPageStarts(const ScanSource& source, std::int64_t length, const ScanHooks& hooks,
                    PageStarts& pages, const ScanTuning& tuning, TextEncoding encoding) {
  Scan scan(source, length, hooks, pages, tuning, encoding);
  return scan.Run();
}

}  // namespace paglet
