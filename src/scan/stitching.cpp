#include "scan/stitching.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <vector>

#include "scan/chunk_cutting.h"
#include "scan/progress_figures.h"
#include "scan/worker_pool.h"

namespace paglet {
namespace {

constexpr auto kPollEvery = std::chrono::milliseconds(2);
constexpr std::int64_t kLastPage = std::numeric_limits<std::int32_t>::max();

// What a recorded chunk leaves for the stitching.
struct Cut {
  FoundPages pages;
  FoundPages resumedPages;
  std::int64_t end = 0;
  std::int64_t dataEnd = 0;
  bool textEnds = false;
  bool resumed = false;
};

// A chunk of the file in flight, numbered in file order.
struct Slot {
  enum class State { Free, Counting, Counted, Resuming, Recording, Recorded };
  State state = State::Free;
  std::int64_t number = -1;
  std::int64_t begin = 0;
  Chunk* chunk = nullptr;
  bool countedTwice = false;
  bool recordedTwice = false;
  FoundPages pages;  // once recorded
};

// One chunk's counting or recording, into `chunk`.
struct Task {
  std::int64_t number = -1;
  Chunk* chunk = nullptr;
  bool counting = false;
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
  // Once no key is waiting the rest is cut in chunks, on the workers; this
  // thread stitches their pages and polls the keyboard between them.
  bool CutInChunks(std::int64_t from) {
    if (from >= length_) return true;
    const int workers = WorkerCount(from);
    slots_.resize(static_cast<std::size_t>(2 * workers + 2));
    // A chunk may be counted twice at once, and one recorded twice may
    // leave its slot (see Take): one more chunk's room for each thread.
    chunks_.resize(slots_.size() + static_cast<std::size_t>(workers));
    readers_.resize(chunks_.size());
    chunkBytes_ = std::clamp(
        tuning_.bufferBytes / static_cast<std::int64_t>(chunks_.size()) - tuning_.marginBytes,
        tuning_.minChunkBytes, tuning_.maxChunkBytes);
    for (std::size_t i = 0; i < chunks_.size(); ++i) {
      chunks_[i].storage.resize(
          static_cast<std::size_t>(chunkBytes_ + tuning_.marginBytes + 1 + 64));
      if (i < slots_.size()) {
        slots_[i].chunk = &chunks_[i];
      } else {
        spares_.push_back(&chunks_[i]);
      }
    }
    from_ = nextBegin_ = from;
    ChunkWorkers pool(workers, mutex_, [this](ScanLock& lock) { return DoOne(lock); });
    {
      const ScanLock lock(mutex_);
      pool_ = &pool;
    }
    auto lastPoll = std::chrono::steady_clock::now();
    std::vector<Cut> cuts;
    while (true) {
      ScanLock lock(mutex_);
      MoveOn();
      cuts.swap(cuts_);
      const bool done = last_ >= 0 && stitched_ > last_;
      // A file line that runs on past its chunk's data, cut here alone.
      Slot* resumed = nullptr;
      if (Slot& s = SlotOf(counted_); !done && counted_ < planned_ &&
                                      (last_ < 0 || counted_ <= last_) &&
                                      s.state == Slot::State::Counted) {
        s.state = Slot::State::Resuming;
        s.chunk->linesBefore = lines_;
        lines_ += s.chunk->lines;
        resumed = &s;
      }
      lock.unlock();
      for (const Cut& cut : cuts) Stitch(cut);
      cuts.clear();
      if (done) break;
      if (resumed != nullptr) {
        if (!ResumeFileLine(*resumed->chunk)) return false;
        lock.lock();
        AddedUp(*resumed);
        continue;
      }
      // The keyboard is polled without the mutex, however busy it is.
      const auto now = std::chrono::steady_clock::now();
      if (now - lastPoll >= kPollEvery) {
        lastPoll = now;
        if (Poll() == ScanKey::Stop) return false;
        continue;
      }
      std::unique_lock wait(wakeMutex_);
      scanning_.wait_until(wait, lastPoll + kPollEvery, [this] { return wake_; });
      wake_ = false;
    }
    figures_.Last(textEnd_, pages_, page_);
    return true;
  }

  Slot& SlotOf(std::int64_t n) { return slots_[static_cast<std::size_t>(n) % slots_.size()]; }

  // With the mutex held, on whichever thread: does one chunk's work, the
  // mutex let go meanwhile; false when there was none.
  bool DoOne(ScanLock& lock) {
    MoveOn();
    const Task t = Take();
    if (t.chunk == nullptr) return false;
    FoundPages found;
    lock.unlock();
    if (t.counting) {
      CountChunk(*t.chunk, source_, length_);
    } else {
      RecordChunk(*t.chunk, found);
    }
    lock.lock();
    Slot& s = SlotOf(t.number);
    if (!t.counting) {
      Reader& reader = ReaderOf(t.chunk);
      --reader.count;
      if (s.number == t.number && s.state == Slot::State::Recording) {
        s.pages = std::move(found);
        s.state = Slot::State::Recorded;
      }
      if (reader.count == 0 && reader.orphaned) {
        reader.orphaned = false;
        spares_.push_back(t.chunk);
      }
    } else if (s.number == t.number && s.state == Slot::State::Counting) {
      // The first of two counts to end is kept; the other's room goes
      // back to the spares when that one ends.
      s.chunk = t.chunk;
      s.state = Slot::State::Counted;
    } else {
      spares_.push_back(t.chunk);
    }
    MoveOn();
    return true;
  }

  // With the mutex held: a chunk handed out to be recorded or counted; or,
  // with none waiting, a chunk still in hand done once more, the first
  // first: on a busy machine the thread that has it may be asleep for many
  // chunks' time, and every chunk after it waits for it. A second count
  // goes into a spare; a second record reads the same chunk.
  Task Take() {
    if (!toRecord_.empty()) {
      const std::int64_t n = toRecord_.front();
      toRecord_.pop_front();
      ++ReaderOf(SlotOf(n).chunk).count;
      return {n, SlotOf(n).chunk, false};
    }
    if (!toCount_.empty()) {
      const std::int64_t n = toCount_.front();
      toCount_.pop_front();
      return {n, SlotOf(n).chunk, true};
    }
    for (std::int64_t n = stitched_; n < counted_; ++n) {
      Slot& s = SlotOf(n);
      if (s.state != Slot::State::Recording || s.recordedTwice) continue;
      s.recordedTwice = true;
      ++ReaderOf(s.chunk).count;
      return {n, s.chunk, false};
    }
    for (std::int64_t n = counted_; n < planned_ && (last_ < 0 || n <= last_) && !spares_.empty();
         ++n) {
      Slot& s = SlotOf(n);
      if (s.state != Slot::State::Counting || s.countedTwice) continue;
      s.countedTwice = true;
      Chunk* spare = spares_.back();
      spares_.pop_back();
      Plan(*spare, s.begin, from_);
      return {n, spare, true};
    }
    return {};
  }

  // Those recording a chunk, and whether its slot has let it go.
  struct Reader {
    int count = 0;
    bool orphaned = false;
  };
  Reader& ReaderOf(const Chunk* c) {
    return readers_[static_cast<std::size_t>(c - chunks_.data())];
  }

  // With the mutex held, on whichever thread: plans chunks into the free
  // slots, adds up the counts in order, and takes the recorded chunks'
  // pages out of their slots for the scanning thread to stitch. A chunk
  // whose last file line runs on past its data waits for the scanning
  // thread.
  void MoveOn() {
    bool moved = true;
    while (moved) {
      moved = false;
      while (last_ < 0 && nextBegin_ < length_ && SlotOf(planned_).state == Slot::State::Free) {
        Slot& s = SlotOf(planned_);
        s.state = Slot::State::Counting;
        s.number = planned_;
        s.begin = nextBegin_;
        s.countedTwice = s.recordedTwice = false;
        Plan(*s.chunk, nextBegin_, from_);
        nextBegin_ = s.chunk->end;
        toCount_.push_back(planned_++);
        WorkArrived();
      }
      while (counted_ < planned_ && (last_ < 0 || counted_ <= last_) &&
             SlotOf(counted_).state == Slot::State::Counted) {
        Slot& s = SlotOf(counted_);
        Chunk& c = *s.chunk;
        if (c.resumeAt >= 0) {
          WakeScanning();
          break;
        }
        c.linesBefore = lines_;
        lines_ += c.lines;
        AddedUp(s);
      }
      while (stitched_ < counted_ && SlotOf(stitched_).state == Slot::State::Recorded) {
        Slot& s = SlotOf(stitched_);
        Chunk& c = *s.chunk;
        // A chunk still being recorded a second time stays its reader's.
        if (Reader& reader = ReaderOf(&c); reader.count > 0) {
          if (spares_.empty()) break;
          reader.orphaned = true;
          s.chunk = spares_.back();
          spares_.pop_back();
        }
        cuts_.push_back({std::move(s.pages), std::move(c.resumedPages), c.end, c.dataEnd,
                         c.textEnds, c.resumeAt >= 0});
        s.pages.Clear();
        c.resumedPages.Clear();
        s.state = Slot::State::Free;
        ++stitched_;
        moved = true;
      }
    }
    if (last_ >= 0 && stitched_ > last_) WakeScanning();
  }

  // With the mutex held: the chunk's count is added to those before it.
  void AddedUp(Slot& s) {
    if (s.chunk->textEnds) last_ = counted_;
    s.state = Slot::State::Recording;
    toRecord_.push_back(counted_++);
    WorkArrived();
  }

  void WakeScanning() {
    const std::lock_guard lock(wakeMutex_);
    wake_ = true;
    scanning_.notify_one();
  }

  // The workers may start before the scanning thread knows them.
  void WorkArrived() {
    if (pool_ != nullptr) pool_->WorkArrived();
  }

  int WorkerCount(std::int64_t from) const {
    const int wanted = tuning_.workers > 0 ? tuning_.workers : UsableProcessors() - 1;
    const std::int64_t chunks = (length_ - from) / tuning_.minChunkBytes + 1;
    return static_cast<int>(std::clamp<std::int64_t>(chunks, 1, std::max(wanted, 1)));
  }

  void Plan(Chunk& c, std::int64_t begin, std::int64_t from) const {
    c.begin = begin;
    c.form = form_;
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
    PageReader reader(source_, length_, c.resumeAt, tuning_.streamBlockBytes, form_);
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

  void Stitch(const Cut& c) {
    for (const FoundPages* found : {&c.pages, &c.resumedPages}) {
      for (const FoundPages::Kept& kept : found->kept) {
        if (kept.page <= kLastPage) pages_.Record(static_cast<std::int32_t>(kept.page), kept.start);
      }
      page_ = static_cast<std::int32_t>(std::min<std::int64_t>(page_ + found->count, kLastPage));
    }
    pages_.lastKnownPage = page_;
    if (c.textEnds && !c.resumed) textEnd_ = c.dataEnd;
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
  TextForm form_;
  ProgressFigures figures_;
  std::int64_t chunkBytes_ = 0;
  std::int64_t lines_ = 0;  // screen lines cut so far

  // The chunks in flight, planned, added up, and taken out of their slots
  // (stitched_); the last, once known. All under the mutex.
  BriefMutex mutex_;
  // Wakes the scanning thread for a line to resume or the scan's end.
  std::mutex wakeMutex_;
  std::condition_variable scanning_;
  bool wake_ = false;
  ChunkWorkers* pool_ = nullptr;
  std::vector<Chunk> chunks_;
  std::vector<Slot> slots_;
  std::vector<Chunk*> spares_;
  std::vector<Reader> readers_;  // of chunks_
  std::deque<std::int64_t> toCount_;
  std::deque<std::int64_t> toRecord_;
  std::int64_t from_ = 0;
  std::int64_t nextBegin_ = 0;
  std::int64_t planned_ = 0;
  std::int64_t counted_ = 0;
  std::int64_t stitched_ = 0;
  std::int64_t last_ = -1;
  std::vector<Cut> cuts_;  // taken out, not yet stitched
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
