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

struct Chunk {
  enum class State { Free, Counting, Counted, Recording, Recorded };

  State state = State::Free;
  TextEncoding encoding = TextEncoding::Cp437;  // of the file's text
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

// Reads the chunk's data, then counts its screen lines.
void CountChunk(Chunk& c, const ScanSource& source, std::int64_t length);
// Finds the starts of the pages that begin among the chunk's screen lines.
void RecordChunk(Chunk& c);

// Counts screen lines and keeps the starts of the pages they end.
struct PageFinder {
  std::int64_t lines = 0;  // in the whole text
  std::vector<std::int64_t>* pages = nullptr;

  // A page ends every 23 lines, and the next one begins if text remains;
  // `next` is the 0-based offset where the next screen line would start.
  void Line(std::int64_t next, bool textRemains) {
    ++lines;
    if (lines % kScreenLinesPerPage == 0 && textRemains) pages->push_back(next + 1);
  }
};

}  // namespace paglet
