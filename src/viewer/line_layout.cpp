#include "viewer/line_layout.h"

#include <algorithm>


namespace paglet {
namespace {

constexpr std::size_t kScreenWidth = 80;
constexpr char kFormFeed = 12;
constexpr char kFormFeedStandIn = 2;
constexpr char kTab = 9;
constexpr char kEndMark = static_cast<char>(254);

// The length of the front part to cut from a text longer than the screen:
// up to its last break character within 80 columns, or 80 when there is none.
std::size_t CutLength(const Text& text) {
  for (std::size_t k = kScreenWidth; k >= 1; --k) {
    if (IsBreakCharacter(static_cast<unsigned char>(text[k - 1]))) return k;
  }
  return kScreenWidth;
}

// Tabs before column 72 widen to the next stop; a tab that ends the piece
// goes, and one further right stays a character. Says whether one went.
bool ExpandTabs(Text& piece) {
  std::size_t s = 0;  // 0-based here: the search resumes at s
  for (;;) {
    const std::size_t at = piece.find(kTab, s);
    if (at == Text::npos) return false;
    const std::size_t p = at + 1;  // 1-based position of the tab
    if (p == 1) {
      piece.replace(at, 1, static_cast<std::size_t>(kTabStops[0] + 1), ' ');
    } else if (p < piece.size()) {
      const auto stop = std::find_if(kTabStops.begin(), kTabStops.end(),
                                     [p](int t) { return static_cast<int>(p) - 1 < t; });
      if (stop != kTabStops.end()) {
        piece.replace(at, 1, static_cast<std::size_t>(*stop - static_cast<int>(p) + 2), ' ');
      }
    } else {
      piece.erase(at, 1);
      return true;
    }
    s = at + 1;
  }
}

}  // namespace

void SubstituteFormFeeds(Text& line) {
  std::replace(line.begin(), line.end(), kFormFeed, kFormFeedStandIn);
}

void LayOutPiece(Text& rawLine, DroppedBytes& dropped, Text& piece, bool returns) {
  const std::size_t cut = rawLine.size() <= kScreenWidth ? rawLine.size() : CutLength(rawLine);
  piece.assign(rawLine, 0, cut);
  rawLine.erase(0, cut);
  if (piece.empty()) piece = " ";

  const bool tabRemoved = ExpandTabs(piece);

  // What no longer fits goes back, already widened, in front of the rest.
  const std::size_t back = piece.size() > kScreenWidth ? piece.size() - CutLength(piece) : 0;

  // A dropped byte within the cut stays pending only where it falls inside
  // what goes back. That holds no widened blank (every widened tab ends by
  // column 72, and the break is no earlier), so it is the cut's last
  // characters as they were read, less the tab removed after them; that tab
  // is then a dropped byte of its own, between them and the rest.
  const auto inRest = std::upper_bound(dropped.begin(), dropped.end(), cut);
  DroppedBytes pending;
  if (back > 0) {
    const std::size_t from = cut - (tabRemoved ? 1 : 0) - back;
    for (auto at = dropped.begin(); at != inRest; ++at) {
      if (*at > from) pending.push_back(std::min(*at - from, back));
    }
    if (tabRemoved) pending.push_back(back);
  }
  for (auto at = inRest; at != dropped.end(); ++at) pending.push_back(*at - cut + back);
  dropped = std::move(pending);

  if (back > 0) {
    rawLine.insert(0, piece, piece.size() - back);
    piece.resize(piece.size() - back);
  }

  if (returns && rawLine.empty()) {
    const std::size_t kept = piece.find_last_not_of(' ') + 1;  // npos + 1 is 0
    if (kept < kScreenWidth) {
      piece.resize(kept);
      piece += kEndMark;
    }
  }
}

}  // namespace paglet
