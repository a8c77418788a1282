#include "viewer/line_layout.h"

#include <algorithm>

#include "startup/settings.h"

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
// goes, and one further right stays a character.
void ExpandTabs(Text& piece) {
  std::size_t s = 0;  // 0-based here: the search resumes at s
  for (;;) {
    const std::size_t at = piece.find(kTab, s);
    if (at == Text::npos) return;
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
    }
    s = at + 1;
  }
}

}  // namespace

void SubstituteFormFeeds(Text& line) {
  std::replace(line.begin(), line.end(), kFormFeed, kFormFeedStandIn);
}

bool IsBreakCharacter(unsigned char c) {
  const bool digit = c >= '0' && c <= '9';
  const bool upper = c >= 'A' && c <= 'Z';
  const bool lower = c >= 'a' && c <= 'z';
  return !(digit || upper || lower);
}

void LayOutPiece(Text& rawLine, Text& piece, bool returns) {
  if (rawLine.size() <= kScreenWidth) {
    piece = std::move(rawLine);
    rawLine.clear();
  } else {
    const std::size_t k = CutLength(rawLine);
    piece.assign(rawLine, 0, k);
    rawLine.erase(0, k);
  }
  if (piece.empty()) piece = " ";

  ExpandTabs(piece);

  // What no longer fits goes back, already widened, in front of the rest.
  if (piece.size() > kScreenWidth) {
    const std::size_t k = CutLength(piece);
    rawLine.insert(0, piece, k);
    piece.resize(k);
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
