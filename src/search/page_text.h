#pragma once
// One page of the open document as the display cuts it: the screen lines
// written from the page's recorded start.

#include <cstdint>
#include <functional>
#include <vector>

#include "fileio/channels.h"

namespace paglet {

struct ScreenLine {
  // As the display cuts it, without the end-of-line mark (the search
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

// The page that starts at a 1-based position, laid out by the display's
// rule; the viewer, which owns that rule, hands it to the search.
using PageLayout = std::function<PageText(std::int64_t start)>;

}  // namespace paglet
