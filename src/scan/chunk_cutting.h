#pragma once
// One chunk of the file cut on a worker by the page rule: first its screen
// lines counted, then, once the count of all before it is known, the page
// starts among them found. A screen line depends only on its own file line,
// so chunks are cut apart; a file line that runs on past the chunk's data
// is left to the caller.

#include <cstdint>
#include <vector>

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

struct Chunk {
  TextForm form;           // of the file's text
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
  // The file lines of more than one screen line, in order.
  struct Wrapped {
    std::int64_t start = 0;
    std::int64_t lines = 0;
  };
  std::vector<Wrapped> wrapped;
  // Now and then a file line's start and the screen lines before it, so
  // that the second pass need cut only near the pages the table keeps.
  struct Checkpoint {
    std::int64_t start = 0;
    std::int64_t linesBefore = 0;
  };
  std::vector<Checkpoint> checkpoints;
  bool linesReachTextEnd = false;  // the chunk's last screen line ends the text
  std::int64_t resumeAt = -1;      // a file line that runs on past the data
  bool textEnds = false;

  std::int64_t linesBefore = 0;
  FoundPages resumedPages;  // those of the line resumed past the data

  const char* At(std::int64_t offset) const { return data + (offset - dataBase); }
};

// Reads the chunk's data, then counts its screen lines.
void CountChunk(Chunk& c, const ScanSource& source, std::int64_t length);
// Finds the starts of the pages that begin among the chunk's screen lines;
// reads the chunk only, so that two threads may record it at once.
void RecordChunk(const Chunk& c, FoundPages& pages);

// Counts screen lines and finds the pages they end.
struct PageFinder {
  std::int64_t lines = 0;  // in the whole text
  FoundPages* pages = nullptr;

  // A page ends every 23 lines, and the next one begins if text remains;
  // `next` is the 0-based offset where the next screen line would start.
  void Line(std::int64_t next, bool textRemains) {
    ++lines;
    if (lines % kScreenLinesPerPage != 0 || !textRemains) return;
    ++pages->count;
    const std::int64_t page = lines / kScreenLinesPerPage;
    if (page % kKeepEveryPage == 0) pages->kept.push_back({page, next + 1});
  }
};

}  // namespace paglet
