/*
 * Lays the pattern and the name out in the same eleven positions through Expand and Fill, then
 * compares them place by place.
 */
#include "dos/wildcard.h"

#include <array>
#include <string>

#include "pc/cp437.h"

namespace paglet {
namespace {

constexpr std::size_t kNamePositions = 8;
constexpr std::size_t kExtensionPositions = 3;

using Positions = std::array<char, kNamePositions + kExtensionPositions>;

void Fill(std::string_view part, char* out, std::size_t width) {
  for (std::size_t i = 0; i < part.size() && i < width; ++i) {
    if (part[i] == '*') {
      for (std::size_t j = i; j < width; ++j) out[j] = '?';
      return;
    }
    out[i] = part[i];
  }
}

// Returns the name as DOS lays it out for matching: upper-cased (a-z) and
// blank-padded to 8 and 3 positions.
Positions Expand(std::string_view name) {
  Positions positions;
  positions.fill(' ');
  const std::size_t dot = name.find('.');
  const std::string upper = UpperCaseAz(name.substr(0, dot));
  Fill(upper, positions.data(), kNamePositions);
  if (dot != std::string_view::npos) {
    const std::string extension = UpperCaseAz(name.substr(dot + 1));
    Fill(extension, positions.data() + kNamePositions, kExtensionPositions);
  }
  return positions;
}

}  // namespace

bool MatchesWildcard(std::string_view pattern, std::string_view dosName) {
  const Positions wanted = Expand(pattern);
  const Positions have = Expand(dosName);
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    // Only the pattern's "?" is wild. "A?" has blanks from its third position on, so it fails
    // against the C of "ABC".
    if (wanted[i] != '?' && wanted[i] != have[i]) return false;
  }
  return true;
}

}  // namespace paglet
