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
  std::vector<TextStyle> none;
  LayOutPiece(rawLine, piece, returns, LineStyles{}, none);
}

void LayOutPiece(Text& rawLine, Text& piece, bool returns, const LineStyles& styles,
                 std::vector<TextStyle>& pieceStyles) {
  pieceStyles.clear();
  // The styles of the pending characters are the line's last ones.
  const bool styled = styles.shown.size() >= rawLine.size() && !styles.shown.empty();
  std::vector<std::size_t> sources;
  const std::size_t first = styled ? styles.shown.size() - rawLine.size() : 0;
  rawLine.erase(0, CutScreenLine(rawLine, &piece, styled ? &sources : nullptr));
  for (const std::size_t source : sources) pieceStyles.push_back(styles.shown[first + source]);
  if (piece.empty()) piece.assign(1, ' ');

  if (returns && rawLine.empty()) {
    const std::size_t kept = piece.find_last_not_of(' ') + 1;  // npos + 1 is 0
    if (kept < kScreenLineWidth) {
      piece.resize(kept);
      piece += kEndMark;
    }
  }
  // A blank for an empty line and the end mark are in the text's own colours.
  if (styled) pieceStyles.resize(piece.size());
}

}  // namespace paglet
