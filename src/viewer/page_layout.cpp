#include "viewer/page_layout.h"

#include "core/view_state.h"
#include "viewer/line_layout.h"

namespace paglet {

PageText LayOutPage(Channels& files, int fileNumber, std::int64_t start) {
  PageText page;
  page.start = start;
  page.lines.reserve(kPageLines);
  files.SetPosition(fileNumber, start);
  Text rawLine;
  DroppedBytes dropped;
  Text piece;
  while (page.lines.size() < static_cast<std::size_t>(kPageLines)) {
    bool emptyLine = false;
    if (rawLine.empty()) {
      // Every byte counts: a last line of one character is text too.
      if (files.AtEnd(fileNumber)) break;
      rawLine = files.ReadLine(fileNumber);
      dropped.clear();
      SubstituteFormFeeds(rawLine);
      page.fileLines.push_back(rawLine);
      emptyLine = rawLine.empty();
    }
    LayOutPiece(rawLine, dropped, piece, false);
    // The blank an empty line is laid out as is no text of the file.
    if (emptyLine) piece.clear();
    page.lines.push_back({piece, page.fileLines.size() - 1});
  }
  page.textEnds = rawLine.empty() && files.AtEnd(fileNumber);
  return page;
}

}  // namespace paglet
