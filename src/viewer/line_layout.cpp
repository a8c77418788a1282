#include "viewer/line_layout.h"

#include <algorithm>

#include "scan/screen_line.h"

namespace paglet {
namespace {

constexpr char kFormFeed = 12;
constexpr char kFormFeedStandIn = 2;
constexpr char kEndMark = static_cast<char>(254);

}  // namespace

void SubstituteFormFeeds(Text& line) {
  std::replace(line.begin(), line.end(), kFormFeed, kFormFeedStandIn);
}

void LayOutPiece(Text& rawLine, Text& piece, bool returns) {
  rawLine.erase(0, CutScreenLine(rawLine, &piece));
  if (piece.empty()) piece.assign(1, ' ');

  if (returns && rawLine.empty()) {
    const std::size_t kept = piece.find_last_not_of(' ') + 1;  // npos + 1 is 0
    if (kept < kScreenLineWidth) {
      piece.resize(kept);
      piece += kEndMark;
    }
  }
}

}  // namespace paglet
