#include "scan/file_screen_line.h"

#include <algorithm>
#include <array>

#include "pc/cp437.h"
#include "scan/screen_line.h"

namespace paglet {
namespace {

constexpr std::size_t kCutCharacters = kScreenLineWidth + 1;
constexpr std::size_t kLongestCharacter = 4;
// Any cell beyond ASCII cuts alike: a break character, no tab.
constexpr char kWideCell = static_cast<char>(0x80);

}  // namespace

std::size_t CutViewBytes(TextEncoding encoding) {
  return encoding == TextEncoding::Utf8 ? kCutCharacters * kLongestCharacter : kCutCharacters;
}

std::size_t CutFileScreenLine(std::string_view pending, TextEncoding encoding) {
  const std::string_view front = pending.substr(0, kCutCharacters);
  const bool ascii =
      std::none_of(front.begin(), front.end(), [](char c) { return (c & 0x80) != 0; });
  if (encoding == TextEncoding::Cp437 || ascii) return CutScreenLine(pending);

  // The cells of the first 81 characters, decoded as the line reader does,
  // and where each begins.
  std::array<char, kCutCharacters> cells{};
  std::array<std::size_t, kCutCharacters + 1> begins{};
  std::size_t n = 0;
  std::size_t pos = 0;
  while (n < kCutCharacters && pos < pending.size()) {
    begins[n] = pos;
    const auto byte = static_cast<unsigned char>(pending[pos]);
    if (byte < 0x80) {
      cells[n++] = static_cast<char>(byte);
      ++pos;
      continue;
    }
    const Utf8Sequence sequence = DecodeUtf8(pending.substr(pos));
    pos += sequence.kind == Utf8Sequence::Kind::Character ? sequence.length : 1;
    cells[n++] = kWideCell;
  }
  begins[n] = pos;
  return begins[CutScreenLine(std::string_view(cells.data(), n))];
}

}  // namespace paglet
