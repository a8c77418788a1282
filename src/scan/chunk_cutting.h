#pragma once
// One chunk of the file cut by the page rule: its screen lines counted on a
// worker, then, once the count of all before it is known, the page starts
// among them found. A screen line depends only on its own file line, so
// chunks are counted apart; a file line that runs on past the chunk's data
// is left to the caller.

#include <cstdint>
#include <vector>

#include "scan/line_ends.h"
#include "scan/page_rule.h"

namespace paglet {

// The pages that begin among a run of screen lines: how many, and the
// starts of those the page-start table keeps.
struct FoundPages {
  std::int64_t count = 0;
  struct Kept {
    std::int64_t page = 0;
    std::int64_t start = 0;  // 1-based
  };
  std::vector<Kept> kept;

  void Clear() {
    count = 0;
    kept.clear();
  }
};

// A chunk's plan says where it lies: it owns the file lines that start in
// [begin, end), and reads up to dataEnd for the one that crosses its end.
struct ChunkPlan {
  std::int64_t begin = 0;
  std::int64_t end = 0;
  std::int64_t dataEnd = 0;
  bool lineStartAtBegin = false;  // It is true when a file line starts at begin.
};

// A chunk counted: its bytes, its screen lines, and now and then a file
// line's start with the screen lines before it, from which its page starts
// are found once the lines before the chunk are known.
struct CountedChunk {
  ChunkPlan plan;
  TextForm form;  // of the file's text
  std::vector<char> storage;
  const char* data = nullptr;  // the byte at dataBase
  std::int64_t dataBase = 0;
  std::int64_t dataEnd = 0;  // where the bytes read, or the text, end
  bool textEndsInData = false;
  std::int64_t lines = 0;
  // A chunk is far shorter than 4 GiB, so both fit in 32 bits.
  struct Checkpoint {
    std::uint32_t start = 0;  // from dataBase
    std::uint32_t linesBefore = 0;
  };
  std::vector<Checkpoint> checkpoints;
  std::int64_t resumeAt = -1;  // a file line that runs on past the data
  bool textEnds = false;       // the chunk's last screen line ends the text

  const char* At(std::int64_t offset) const { return data + (offset - dataBase); }
};

// Reads the chunk's bytes into `c` and counts its screen lines, reading
// blocks of them with `blocks` where the processor has them.
void CountChunk(const ChunkPlan& plan, const ScanSource& source, std::int64_t length, TextForm form,
                BlockInstructions blocks, CountedChunk& c);

// This is what finding a chunk's page starts needs once the screen lines
// before it are known: how many pages begin in it and, for each kept one,
// the bytes to cut again from the checkpoint before it, with the chunk's
// own ends. Each stretch [from, to) holds the ends of all the file lines
// that start in it before its kept page begins.
struct PagesToFind {
  std::int64_t count = 0;
  struct Kept {
    std::int64_t line = 0;         // The kept page begins after this screen line.
    std::int64_t linesBefore = 0;  // So many screen lines come before `from`.
    std::int64_t from = 0;         // A file line starts here.
    std::int64_t to = 0;           // The lines to cut have ended by here.
  };
  std::vector<Kept> kept;
  std::int64_t end = 0;  // The chunk's own file lines start before this.
  std::int64_t dataEnd = 0;
  bool textEndsInData = false;
  std::int64_t resumeAt = -1;
  TextForm form;
};

// Fills `find` with what finding the chunk's page starts needs when
// `linesBefore` screen lines come before it; the chunk's bytes are not
// read.
void PagesToFindIn(const CountedChunk& c, std::int64_t linesBefore, PagesToFind& find);

// Finds the pages that `find` describes, each kept start by reading the
// bytes before it again from `source` into `bytes`.
void FindKeptPages(const PagesToFind& find, const ScanSource& source, std::vector<char>& bytes,
                   FoundPages& pages);

// Counts screen lines and finds the pages they end.
struct PageFinder {
  std::int64_t lines = 0;  // in the whole text
  FoundPages* pages = nullptr;

  // A page ends every 23 lines, and the next one begins if text remains;
  // `next` is the 0-based offset where the next screen line would start.
  void Line(std::int64_t next, bool textRemains) {
    ++lines;
    if (lines % kPageLines != 0 || !textRemains) return;
    ++pages->count;
    const std::int64_t page = lines / kPageLines;
    if (page % kKeepEveryPage == 0) pages->kept.push_back({page, next + 1});
  }
};

}  // namespace paglet
