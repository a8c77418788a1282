/*
 * Takes a file line apart from its front, one screen line a call, until nothing of it is pending.
 * The caller keeps the remainder in rawLine and passes it in again; the line's styles and
 * characters stay whole and are matched to the remainder from their end.
 */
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
  std::u32string pieceChars;
  LayOutPiece(rawLine, piece, returns, styles, pieceStyles, {}, pieceChars);
}

// With 200 characters and `kept` 120, the first 80 go and the next piece's follow.
void AppendChars(std::u32string& chars, std::size_t kept, const std::u32string& more,
                 std::size_t moreCells) {
  if (chars.size() < kept || more.size() != moreCells) {
    chars.clear();
    return;
  }
  chars.erase(0, chars.size() - kept);
  chars += more;
}

void LayOutPiece(Text& rawLine, Text& piece, bool returns, const LineStyles& styles,
                 std::vector<TextStyle>& pieceStyles, const std::u32string& lineChars,
                 std::u32string& pieceChars) {
  pieceStyles.clear();
  pieceChars.clear();
  // The styles and characters of the pending cells are the line's last ones.
  const bool styled = styles.shown.size() >= rawLine.size() && !styles.shown.empty();
  const bool charred = lineChars.size() >= rawLine.size() && !lineChars.empty();
  std::vector<std::size_t> sources;
  // 200 styles with 120 bytes pending put the first pending byte at style 80.
  const std::size_t first = styled ? styles.shown.size() - rawLine.size() : 0;
  const std::size_t firstChar = charred ? lineChars.size() - rawLine.size() : 0;
  // Copied before the cut below erases the front of rawLine, as the loop still looks there for
  // tabs.
  const Text pending = charred ? rawLine : Text{};
  rawLine.erase(0, CutScreenLine(rawLine, &piece, styled || charred ? &sources : nullptr));
  for (const std::size_t source : sources) {
    if (styled) pieceStyles.push_back(styles.shown[first + source]);
    // A tab's blanks say nothing of the tab.
    if (charred) pieceChars += pending[source] == '\t' ? U' ' : lineChars[firstChar + source];
  }
  if (piece.empty()) piece.assign(1, ' ');

  // Nothing pending means this is the line's last piece. Trailing blanks go first, so "ab" and two
  // blanks end as "ab" and the mark; 80 columns of text leave no room for it.
  if (returns && rawLine.empty()) {
    const std::size_t kept = piece.find_last_not_of(' ') + 1;  // For all blanks npos + 1 is 0.
    if (kept < kScreenLineWidth) {
      piece.resize(kept);
      piece += kEndMark;
    }
  }
  // A blank for an empty line and the end mark are in the text's own colours.
  if (styled) pieceStyles.resize(piece.size());
  // The page writer uses these only when there are as many as cells in the piece.
  if (charred) pieceChars.resize(piece.size(), 0);
}

}  // namespace paglet
