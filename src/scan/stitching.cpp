#include "scan/stitching.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <mutex>
#include <vector>

#include "scan/chunk_cutting.h"
#include "scan/ordered_work.h"
#include "scan/progress_figures.h"

namespace paglet {
namespace {

constexpr auto kPollEvery = std::chrono::milliseconds(2);
constexpr std::size_t kCutsWaiting = 64;
constexpr std::int64_t kLastPage = std::numeric_limits<std::int32_t>::max();

// What a chunk taken in order leaves for the stitching.
struct Cut {
  FoundPages pages;
  std::int64_t end = 0;
  std::int64_t textEnd = -1;  // where the text ends in the chunk, if it does
};

class Scan {
 public:
  Scan(const ScanSource& source, std::int64_t length, const ScanHooks& hooks, PageStarts& pages,
       const ScanTuning& tuning, TextForm form)
      : source_(source),
        length_(length),
        hooks_(hooks),
        pages_(pages),
        tuning_(tuning),
        form_(form),
        figures_(source, length, hooks_.progress, form) {}

  bool Run() {
    pages_.Record(0, 1);
    PageReader rule(source_, length_, 0, kFigureBlockBytes, form_);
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
  // Once no key is waiting the rest is cut in chunks: the workers count
  // each chunk's screen lines and, taking the chunks in file order, find
  // their page starts from the lines before them. This thread stitches
  // those into the table, cuts a file line that runs on past its chunk's
  // data, and polls the keyboard.
  bool CutInChunks(std::int64_t from) {
    if (from >= length_) return true;
    const int workers = WorkerCount(from);
    // Room for the workers to run ahead of a chunk that holds them up.
    const int window = 2 * workers;
    chunkBytes_ = std::clamp(tuning_.bufferBytes / (window + workers) - tuning_.marginBytes,
                             tuning_.minChunkBytes, tuning_.maxChunkBytes);
    const std::int64_t first = from / chunkBytes_;
    const std::int64_t chunks = (length_ - 1) / chunkBytes_ - first + 1;
    const CountedChunk* held = nullptr;
    linesTaken_ = lines_;
    OrderedWork<CountedChunk> counts(
        workers, window, chunks,
        [this, first, from](std::int64_t n, CountedChunk& c) {
          const std::int64_t begin = n == 0 ? from : (first + n) * chunkBytes_;
          const std::int64_t end = std::min((first + n + 1) * chunkBytes_, length_);
          const ChunkPlan plan{.begin = begin,
                               .end = end,
                               .dataEnd = std::min(end + tuning_.marginBytes, length_),
                               .lineStartAtBegin = n == 0};
          CountChunk(plan, source_, length_, form_, tuning_.blockInstructions, c);
        },
        [this, &held](std::int64_t, const CountedChunk& c) {
          Cut cut{.end = c.plan.end, .textEnd = c.textEnds ? c.dataEnd : -1};
          FindChunkPages(c, linesTaken_, cut.pages);
          linesTaken_ += c.lines;
          const std::lock_guard lock(cutsMutex_);
          cuts_.push_back(std::move(cut));
          // The cuts wait for this thread, however long it is kept from
          // running: so many of them hold the rest back.
          const bool letGo = c.resumeAt < 0 && !c.textEnds && cuts_.size() < kCutsWaiting;
          if (!letGo) held = &c;
          return letGo;
        });
    auto lastPoll = std::chrono::steady_clock::now();
    std::vector<Cut> cuts;
    while (true) {
      const auto waited = counts.Wait(lastPoll + kPollEvery);
      {
        const std::lock_guard lock(cutsMutex_);
        cuts.swap(cuts_);
      }
      for (const Cut& cut : cuts) Stitch(cut);
      cuts.clear();
      if (waited == OrderedWork<CountedChunk>::Waited::Finished) break;
      if (waited == OrderedWork<CountedChunk>::Waited::Held) {
        if (held->resumeAt >= 0) {
          // A file line that runs on past its chunk's data, cut here alone.
          lines_ = linesTaken_;
          bool textEnds = false;
          if (!ResumeFileLine(held->resumeAt, textEnds)) return false;
          if (textEnds) break;
          linesTaken_ = lines_;
        } else if (held->textEnds) {
          break;
        }
        counts.Continue();
      }
      // The keyboard is polled however busy the workers are.
      const auto now = std::chrono::steady_clock::now();
      if (now - lastPoll >= kPollEvery) {
        lastPoll = now;
        if (Poll() == ScanKey::Stop) return false;
      }
    }
    figures_.Last(textEnd_, pages_, page_);
    return true;
  }

  int WorkerCount(std::int64_t from) const {
    const int wanted = tuning_.workers > 0 ? tuning_.workers : UsableProcessors();
    const std::int64_t chunks = (length_ - from) / tuning_.minChunkBytes + 1;
    return static_cast<int>(std::clamp<std::int64_t>(chunks, 1, std::max(wanted, 1)));
  }

  // The file line from `at` that ran on past its chunk's data, cut here in
  // blocks; its screen lines count before the next chunk's. False when
  // stopped; `textEnds` is set when the text ends in it.
  bool ResumeFileLine(std::int64_t at, bool& textEnds) {
    PageReader reader(source_, length_, at, tuning_.streamBlockBytes, form_);
    FoundPages found;
    PageFinder finder{lines_, &found};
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
    Stitch(found);
    textEnds = !reader.TextRemains();
    if (textEnds) textEnd_ = reader.pos();
    return true;
  }

  void Stitch(const FoundPages& found) {
    for (const FoundPages::Kept& kept : found.kept) {
      if (kept.page <= kLastPage) pages_.Record(static_cast<std::int32_t>(kept.page), kept.start);
    }
    page_ = static_cast<std::int32_t>(std::min<std::int64_t>(page_ + found.count, kLastPage));
    pages_.lastKnownPage = page_;
  }

  void Stitch(const Cut& cut) {
    Stitch(cut.pages);
    if (cut.textEnd >= 0) {
      textEnd_ = cut.textEnd;
    } else {
      figures_.CutTo(cut.end, pages_, page_);
    }
  }

  ScanKey Poll() const { return hooks_.poll ? hooks_.poll() : ScanKey::None; }

  void ScreenLineCut(std::int64_t next, bool textRemains) {
    ++lines_;
    if (lines_ % kPageLines == 0 && textRemains) RecordPage(next + 1);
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
  TextForm form_;
  ProgressFigures figures_;
  std::int64_t chunkBytes_ = 0;
  std::int64_t lines_ = 0;  // screen lines cut so far by this thread
  // Those of the chunks taken so far: the workers' while they take chunks,
  // this thread's while it holds one.
  std::int64_t linesTaken_ = 0;
  std::mutex cutsMutex_;
  std::vector<Cut> cuts_;  // taken, not yet stitched
  std::int32_t page_ = 0;
  std::int64_t textEnd_ = 0;
};

}  // namespace

bool ScanPageStarts(const ScanSource& source, std::int64_t length, const ScanHooks& hooks,
                    PageStarts& pages, const ScanTuning& tuning, TextForm form) {
  Scan scan(source, length, hooks, pages, tuning, form);
  return scan.Run();
}

}  // namespace paglet
