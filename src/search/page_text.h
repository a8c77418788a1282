#pragma once
// One page of the open document as the display cuts it: the screen lines
// written from the page's recorded start.

#include <cstdint>
#include <vector>

#include "fileio/channels.h"

namespace paglet {

struct ScreenLine {
  // As LayOutPiece cuts it, without the end-of-line mark (the search
  // compares the text itself, also where blanks end a line); empty for an
  // empty file line.
  Text text;
  std::size_t fileLine = 0;  // its index in PageText::fileLines
};

struct PageText {
  std::int64_t start = 1;
  std::vector<ScreenLine> lines;  // at most 23
  // The file lines as the display's read step has them (from the page's
  // start where that lies inside a line), for the test that marks them.
  std::vector<Text> fileLines;
  bool textEnds = false;  // nothing of the document comes after these lines
};

// Reads from `start` as the display's read step does; leaves the channel
// wherever the page's reading stopped.
PageText LayOutPage(Channels& files, int fileNumber, std::int64_t start);

}  // namespace paglet
