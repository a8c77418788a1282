#include "scan/file_screen_line.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

#include "pc/cp437.h"
#include "scan/screen_line.h"
#include "scan/utf8_blocks.h"

namespace paglet {
namespace {

constexpr std::size_t kCutCharacters = kScreenLineWidth + 1;
constexpr std::size_t kLongestCharacter = 4;
// Any cell beyond ASCII cuts alike: a break character, no tab.
constexpr char kWideCell = static_cast<char>(0x80);

constexpr char kTab = 9;

// Eight bytes of ASCII without a tab.
bool PlainAscii(const char* p) {
  std::uint64_t w = 0;
  std::memcpy(&w, p, sizeof w);
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighs = 0x8080808080808080;
  const std::uint64_t tabs = w ^ (kOnes * static_cast<unsigned char>(kTab));
  return ((w | ((tabs - kOnes) & ~tabs)) & kHighs) == 0;
}

// The bytes of the character at the front: a byte that starts none is one.
std::size_t CharacterBytes(std::string_view bytes) {
  if ((bytes[0] & 0x80) == 0) return 1;
  const Utf8Sequence sequence = DecodeUtf8(bytes);
  return sequence.kind == Utf8Sequence::Kind::Character ? sequence.length : 1;
}

}  // namespace

std::size_t CutViewBytes(TextForm form) {
  // Formatted text: 82 cells of the most bytes a cell may take, so that
  // the 81st is whole in what the cut looks at.
  if (form.formatted) return (kCutCharacters + 1) * kLongestCell + kUtf8ByteOrderMark.size();
  return form.encoding == TextEncoding::Utf8
             ? kCutCharacters * kLongestCharacter + kUtf8ByteOrderMark.size()
             : kCutCharacters;
}

std::size_t HiddenBytesAt(std::string_view pending, TextEncoding encoding, std::int64_t offset) {
  const bool marked =
      encoding == TextEncoding::Utf8 && offset == 0 && pending.starts_with(kUtf8ByteOrderMark);
  return marked ? kUtf8ByteOrderMark.size() : 0;
}

namespace {

// Formatted text: the cells of the first 81 characters cut as CP437 is, and
// the line's last sequences taken with its last cell.
std::size_t CutFormattedScreenLine(std::string_view pending, TextEncoding encoding) {
  std::array<char, kCutCharacters> cells;        // NOLINT: filled before it is read
  std::array<std::size_t, kCutCharacters> ends;  // NOLINT: likewise
  FormattedCells reader(pending, encoding);
  FormattedCell cell;
  std::size_t n = 0;
  bool more = true;
  while (n < kCutCharacters && (more = reader.Next(cell))) {
    cells[n] = static_cast<char>(cell.code);
    ends[n++] = cell.end;
  }
  if (n == 0) return pending.size();
  const std::size_t taken = CutScreenLine(std::string_view(cells.data(), n));
  return taken == n && !more ? pending.size() : ends[taken - 1];
}

// The cut of a rest without a tab whose first 80 cells end at `end80`:
// after the last break character among them, or at `end80` when there is
// none. Going back from a character's end, the first byte beyond ASCII met
// ends a character too, and every such character is a break character.
std::size_t CutBefore(std::string_view pending, std::size_t end80) {
  const std::size_t through = ThroughLastBreak(pending.data(), end80);
  return through == 0 ? end80 : through;
}

#if defined(__SSE2__)
// The bits set in each byte: where the processor has no instruction to
// count them, four loads count a block's cells sooner than shifts and masks.
constexpr std::array<std::uint8_t, 256> kBitsOfByte = [] {
  std::array<std::uint8_t, 256> bits{};
  for (std::size_t b = 0; b < bits.size(); ++b) {
    bits[b] = static_cast<std::uint8_t>(std::popcount(static_cast<unsigned>(b)));
  }
  return bits;
}();

// The cells of the first 81 characters of a well-formed rest, from where
// each begins: ASCII as it is and any other as kWideCell, which is all that
// widening tabs and breaking the line look at; cut as CP437 is.
std::size_t CellsCut(std::string_view pending, std::span<const std::uint64_t> blockStarts) {
  std::array<char, kCutCharacters> cells;          // NOLINT: filled before it is read
  std::array<std::size_t, kCutCharacters> begins;  // NOLINT: likewise
  std::size_t n = 0;
  for (std::size_t b = 0; b < blockStarts.size(); ++b) {
    for (std::uint64_t starts = blockStarts[b]; starts != 0 && n < kCutCharacters;
         starts &= starts - 1) {
      const std::size_t at =
          b * kUtf8BlockBytes + static_cast<std::size_t>(std::countr_zero(starts));
      cells[n] = (pending[at] & 0x80) == 0 ? pending[at] : kWideCell;
      begins[n++] = at;
    }
  }
  const std::size_t taken = CutScreenLine(std::string_view(cells.data(), n));
  return taken < n ? begins[taken] : pending.size();
}

// The cut of a rest that is well formed up to its 81st cell or so, counted
// a block at a time; nullopt for any other.
std::optional<std::size_t> WellFormedCut(std::string_view pending) {
  // 81 cells take this many blocks at most, one more where the first
  // character straddles two.
  constexpr std::size_t kMostBlocks =
      (kCutCharacters * kLongestCharacter + kUtf8BlockBytes - 1) / kUtf8BlockBytes + 1;
  std::array<std::uint64_t, kMostBlocks> blockStarts;  // NOLINT: filled before it is read
  std::size_t blocks = 0;
  std::size_t counted = 0;
  std::size_t firstTab = pending.size();
  Utf8Carry carry;
  for (std::size_t at = 0; at < pending.size() && blocks < kMostBlocks; at += kUtf8BlockBytes) {
    // The last few bytes are read from a copy, whose blanks past the end
    // continue nothing.
    const std::size_t left = pending.size() - at;
    std::array<char, kUtf8BlockBytes> copy{};
    const char* p = pending.data() + at;
    if (left < copy.size()) p = static_cast<const char*>(std::memcpy(copy.data(), p, left));
    Utf8Block block;
    if (!ReadUtf8Block(p, carry, block)) return std::nullopt;
    const std::uint64_t here =
        left >= kUtf8BlockBytes ? kUtf8BlockBits : (std::uint64_t{1} << left) - 1;
    const std::uint64_t tabs = block.tabs & here;
    if (tabs != 0 && firstTab == pending.size()) {
      firstTab = at + static_cast<std::size_t>(std::countr_zero(tabs));
    }
    const std::uint64_t starts = block.starts & here;
    blockStarts[blocks++] = starts;
    static_assert(kUtf8BlockBytes == 32, "a block's bits are four bytes");
    const std::size_t count = kBitsOfByte[starts & 0xFF] + kBitsOfByte[(starts >> 8) & 0xFF] +
                              kBitsOfByte[(starts >> 16) & 0xFF] + kBitsOfByte[starts >> 24];
    if (counted + count > kScreenLineWidth) {
      // The 81st cell begins where the 80 end.
      std::uint64_t after = starts;
      for (; counted < kScreenLineWidth; ++counted) after &= after - 1;
      const std::size_t end80 = at + static_cast<std::size_t>(std::countr_zero(after));
      if (firstTab < end80) return CellsCut(pending, std::span(blockStarts).first(blocks));
      return CutBefore(pending, end80);
    }
    counted += count;
  }
  // All of the rest fits unless a tab widens it, and is well formed unless
  // its last character is cut off.
  if (carry.asked != 0 || blocks == kMostBlocks) return std::nullopt;
  if (firstTab < pending.size()) return CellsCut(pending, std::span(blockStarts).first(blocks));
  return pending.size();
}
#endif

}  // namespace

std::size_t CutFileScreenLine(std::string_view pending, TextForm form) {
  if (form.formatted) return CutFormattedScreenLine(pending, form.encoding);
  const TextEncoding encoding = form.encoding;
  if (encoding == TextEncoding::Cp437) return CutScreenLine(pending);
  // A rest of 80 bytes without a tab fits: it has no more cells than bytes.
  if (pending.size() <= kScreenLineWidth && pending.find(kTab) == std::string_view::npos) {
    return pending.size();
  }
#if defined(__SSE2__)
  if (const std::optional<std::size_t> cut = WellFormedCut(pending)) return *cut;
#endif
  // 81 ASCII characters cut as CP437 does.
  const std::string_view front = pending.substr(0, kCutCharacters);
  if (std::none_of(front.begin(), front.end(), [](char c) { return (c & 0x80) != 0; })) {
    return CutScreenLine(pending);
  }

  // Counted first, eight ASCII bytes at a time: where the first 80
  // characters end, and whether a tab is among them.
  std::size_t n = 0;
  std::size_t pos = 0;
  std::size_t end80 = pending.size();
  bool tab = false;
  while (n < kCutCharacters && pos < pending.size()) {
    if (n + 8 <= kScreenLineWidth && pos + 8 <= pending.size() &&
        PlainAscii(pending.data() + pos)) {
      n += 8;
      pos += 8;
    } else {
      tab = tab || pending[pos] == kTab;
      pos += CharacterBytes(pending.substr(pos));
      ++n;
    }
    if (n == kScreenLineWidth) end80 = pos;
  }
  if (n <= kScreenLineWidth) {
    // The whole rest fits, as most lines' rests do.
    if (!tab) return pos;
  } else if (!tab) {
    // No tab to widen.
    return CutBefore(pending, end80);
  }

  // Tabs widen by columns: the cells of the first 81 characters, decoded
  // as the line reader does, cut as CP437 is.
  std::array<char, kCutCharacters> cells;  // NOLINT: filled before it is read
  n = 0;
  pos = 0;
  while (n < kCutCharacters && pos < pending.size()) {
    const char c = pending[pos];
    cells[n++] = (c & 0x80) == 0 ? c : kWideCell;
    pos += CharacterBytes(pending.substr(pos));
  }
  const std::size_t taken = CutScreenLine(std::string_view(cells.data(), n));
  pos = 0;
  for (std::size_t k = 0; k < taken; ++k) pos += CharacterBytes(pending.substr(pos));
  return pos;
}

std::size_t FileScreenLinesOf(std::string_view line, TextForm form) {
  if (form.encoding == TextEncoding::Cp437 && !form.formatted) return ScreenLinesOf(line);
  std::size_t lines = 0;
  do {
    line.remove_prefix(CutFileScreenLine(line, form));
    ++lines;
  } while (!line.empty());
  return lines;
}

}  // namespace paglet
