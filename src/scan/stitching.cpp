#include "scan/stitching.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <vector>

#include "scan/chunk_cutting.h"
#include "scan/ordered_work.h"
#include "scan/progress_figures.h"
#include "scan/worker_count.h"

namespace paglet {
namespace {

constexpr auto kPollEvery = std::chrono::milliseconds(2);
// The workers are judged over stretches long enough for some tens of
// chunks to be done.
constexpr auto kJudgeEvery = std::chrono::milliseconds(4);
// However much memory allows, so many chunks started ahead of one that is
// held up are enough to ride out a thread that sleeps for a time slice.
constexpr int kMostAhead = 1024;
// From so many processors on, one is left to the scanning thread.
constexpr int kLeaveOneFrom = 8;
constexpr std::int64_t kLastPage = std::numeric_limits<std::int32_t>::max();

// Returns what a chunk's count holds once its bytes are gone.
std::int64_t CountBytes(const CountedChunk& c) {
  return static_cast<std::int64_t>(sizeof c + c.checkpoints.capacity() * sizeof c.checkpoints[0]);
}

// A cut is what a chunk taken in order leaves for the stitching. Its pages
// are found by the first worker or the scanning thread that claims it, and
// it is stitched in order once found.
struct Cut {
  PagesToFind pages;
  bool textEnds = false;
  enum class State { Waiting, Finding, Found } state = State::Waiting;
  FoundPages found;
};

// Returns what a cut holds, with the pages it will have found.
std::int64_t CutBytes(const Cut& cut) {
  return static_cast<std::int64_t>(sizeof cut +
                                   cut.pages.kept.capacity() * sizeof cut.pages.kept[0] +
                                   cut.pages.kept.size() * sizeof(FoundPages::Kept));
}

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
  // each chunk's screen lines and take the chunks in file order, adding up
  // the lines before each. This thread finds each chunk's page starts from
  // those, stitches them into the table, cuts a file line that runs on past
  // its chunk's data, and polls the keyboard.
  bool CutInChunks(std::int64_t from) {
    if (from >= length_) return true;
    const int workers = WorkerCount(from);
    chunkBytes_ = std::clamp(tuning_.bufferBytes / workers - tuning_.marginBytes,
                             tuning_.minChunkBytes, tuning_.maxChunkBytes);
    const std::int64_t first = from / chunkBytes_;
    const std::int64_t chunks = (length_ - 1) / chunkBytes_ - first + 1;
    // Once a chunk taken is held, this says why.
    struct Hold {
      std::int64_t resumeAt = -1;
      bool textEnds = false;
    } held;
    linesTaken_ = lines_;
    // Each worker reads its chunks into a buffer of its own, which stays in
    // its cache; the count alone goes on. Before each chunk it finds the
    // pages of a cut waiting, which it reads again into a buffer of its own.
    std::vector<std::vector<char>> buffers(static_cast<std::size_t>(workers));
    std::vector<std::vector<char>> bytesAgain(static_cast<std::size_t>(workers));
    // The counts wait, done but not yet taken, for as long as one chunk is
    // held up, and the cuts wait to be stitched for as long as this thread
    // is: as many as their memory allows, half of it each, so that the
    // workers seldom wait.
    const std::int64_t partBytes = tuning_.countBytes / 2;
    OrderedWork<CountedChunk> counts(
        workers, kMostAhead, chunks,
        [this, first, from, &buffers, &bytesAgain](std::int64_t n, CountedChunk& c, int worker) {
          FindOne(bytesAgain[static_cast<std::size_t>(worker)]);
          const std::int64_t begin = n == 0 ? from : (first + n) * chunkBytes_;
          const std::int64_t end = std::min((first + n + 1) * chunkBytes_, length_);
          const ChunkPlan plan{.begin = begin,
                               .end = end,
                               .dataEnd = std::min(end + tuning_.marginBytes, length_),
                               .lineStartAtBegin = n == 0};
          std::vector<char>& bytes = buffers[static_cast<std::size_t>(worker)];
          c.storage.swap(bytes);
          CountChunk(plan, source_, length_, form_, tuning_.blockInstructions, c);
          c.storage.swap(bytes);
          c.data = nullptr;
        },
        [this, &held, partBytes](std::int64_t, const CountedChunk& c) {
          Cut cut{.textEnds = c.textEnds};
          PagesToFindIn(c, linesTaken_, cut.pages);
          linesTaken_ += c.lines;
          const std::lock_guard lock(cutsMutex_);
          cutsBytes_ += CutBytes(cut);
          cuts_.push_back(std::move(cut));
          // The cuts wait for this thread to stitch them, however long it
          // is kept from running: so many of them hold the rest back.
          const bool letGo = c.resumeAt < 0 && !c.textEnds && cutsBytes_ < partBytes;
          if (!letGo) held = {.resumeAt = c.resumeAt, .textEnds = c.textEnds};
          return letGo;
        },
        partBytes, [](const CountedChunk& c) { return CountBytes(c); });
    auto lastPoll = std::chrono::steady_clock::now();
    // The stretch of the scan over which the workers allowed are judged,
    // by the time they took for each chunk; one in which this thread cut a
    // long line alone is not.
    WorkerCountSearch search(workers);
    auto stretchBegan = lastPoll;
    bool stretchHeld = false;
    while (true) {
      const auto waited = counts.Wait(lastPoll + kPollEvery);
      // All the cuts up to a held chunk are stitched before it is acted on.
      const bool all = waited != OrderedWork<CountedChunk>::Waited::Timeout;
      StitchFound(all);
      if (!all) {
        // This thread finds pages too while cuts wait, as long as it need
        // not poll.
        while (std::chrono::steady_clock::now() - lastPoll < kPollEvery && FindOne(ownBytes_)) {
        }
        StitchFound(false);
      }
      if (waited == OrderedWork<CountedChunk>::Waited::Finished) break;
      const auto judged = std::chrono::steady_clock::now();
      if (judged - stretchBegan >= kJudgeEvery) {
        const OrderedWork<CountedChunk>::Tally done = counts.DoneSince();
        const std::chrono::duration<double> took = done.took;
        if (!stretchHeld && done.items > 0 && took.count() > 0) {
          // Each chunk is as long as the next, so the rate is in chunks
          // done each second.
          counts.Allow(
              search.Measured(static_cast<double>(search.Workers() * done.items) / took.count()));
        }
        stretchBegan = judged;
        stretchHeld = false;
      }
      if (waited == OrderedWork<CountedChunk>::Waited::Held) {
        if (held.resumeAt >= 0) {
          // A file line that runs on past its chunk's data is cut here
          // alone.
          stretchHeld = true;
          lines_ = linesTaken_;
          bool textEnds = false;
          if (!ResumeFileLine(held.resumeAt, textEnds)) return false;
          if (textEnds) break;
          linesTaken_ = lines_;
        } else if (held.textEnds) {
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
    // This thread finds pages and stitches them while the workers count:
    // with eight processors or more, where a worker fewer costs an eighth
    // at most, one is left to it, so that it runs as soon as it wakes.
    const int processors = UsableProcessors();
    const int wanted = tuning_.workers > 0           ? tuning_.workers
                       : processors >= kLeaveOneFrom ? processors - 1
                                                     : processors;
    const std::int64_t chunks = (length_ - from) / tuning_.minChunkBytes + 1;
    return static_cast<int>(std::clamp<std::int64_t>(chunks, 1, std::max(wanted, 1)));
  }

  // Cuts the file line from `at`, which ran on past its chunk's data, here
  // in blocks; its screen lines count before the next chunk's. Returns
  // false when stopped, and sets `textEnds` when the text ends in it.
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

  // Finds the pages of the oldest cut that no thread has claimed; false
  // when none waits.
  bool FindOne(std::vector<char>& bytes) {
    Cut* cut = nullptr;
    {
      const std::lock_guard lock(cutsMutex_);
      if (unclaimed_ >= cuts_.size()) return false;
      cut = &cuts_[unclaimed_++];
      cut->state = Cut::State::Finding;
    }
    FindKeptPages(cut->pages, source_, bytes, cut->found);
    {
      const std::lock_guard lock(cutsMutex_);
      cut->state = Cut::State::Found;
    }
    cutFound_.notify_one();
    return true;
  }

  // Stitches the cuts found, in order, up to the first that is not; with
  // `all`, every cut taken, finding the rest here or waiting for them.
  void StitchFound(bool all) {
    std::unique_lock lock(cutsMutex_);
    while (!cuts_.empty()) {
      const Cut::State state = cuts_.front().state;
      if (state != Cut::State::Found) {
        if (!all) return;
        if (state == Cut::State::Waiting) {
          lock.unlock();
          FindOne(ownBytes_);
          lock.lock();
        } else {
          cutFound_.wait(lock);
        }
        continue;
      }
      const Cut cut = std::move(cuts_.front());
      cuts_.pop_front();
      --unclaimed_;
      cutsBytes_ -= CutBytes(cut);
      lock.unlock();
      Stitch(cut);
      lock.lock();
    }
  }

  void Stitch(const Cut& cut) {
    Stitch(cut.found);
    if (cut.textEnds) {
      textEnd_ = cut.pages.dataEnd;
    } else {
      figures_.CutTo(cut.pages.end, pages_, page_);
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
  // These are the screen lines cut so far by this thread.
  std::int64_t lines_ = 0;
  // These are those of the chunks taken so far: the workers' while they
  // take chunks, this thread's while it holds one.
  std::int64_t linesTaken_ = 0;
  std::mutex cutsMutex_;
  // The cuts are taken and not yet stitched, those before unclaimed_
  // claimed for finding; cutsBytes_ is what they hold. A cut stays where it
  // is until it is stitched, since a deque keeps its elements in place.
  std::deque<Cut> cuts_;
  std::size_t unclaimed_ = 0;
  std::int64_t cutsBytes_ = 0;
  std::condition_variable cutFound_;
  std::vector<char> ownBytes_;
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
