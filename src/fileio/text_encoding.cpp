/*
 * Decides whether a file's bytes are CP437 or UTF-8 and turns UTF-8 into one-byte CP437 cells.
 * DetectEncoding settles the encoding from a sample; the Utf8ToCells overloads then decode through
 * ReadCell, which takes at least one byte each time, so damaged text still moves forward. For text
 * handled in pieces, WholeCharacters finds a cut that splits no character, and AppendWidths and
 * TrailingBytes keep cells tied to file bytes. They share one convention: an empty width list
 * means one byte per cell.
 */
#include "fileio/text_encoding.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <numeric>

#include "pc/cp437.h"
#include "pc/unicode_cells.h"

namespace paglet {
namespace {

constexpr char kCtrlZ = 26;
constexpr std::size_t kLongestCharacter = 4;

// The cell of the character at the front of `rest`, whose first byte is
// beyond ASCII, and the bytes it takes: what is no character is shown byte
// by byte, each as its CP437 one.
struct CellRead {
  char cell = 0;
  std::size_t width = 1;
  char32_t c = 0;  // 0 for a byte that starts no character
};
CellRead ReadCell(std::string_view rest) {
  const Utf8Sequence sequence = DecodeUtf8(rest);
  if (sequence.kind != Utf8Sequence::Kind::Character) return {rest[0], 1, 0};
  return {static_cast<char>(Cp437Cell(sequence.c)), sequence.length, sequence.c};
}

// The length of the run of ASCII at the front of `bytes`.
std::size_t AsciiRun(std::string_view bytes) {
  std::size_t n = 0;
  while (n + 8 <= bytes.size()) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + n, 8);
    const std::uint64_t high = word & 0x8080808080808080u;
    // On a little-endian host the lowest set bit belongs to the earliest byte beyond ASCII: bit 23
    // gives 23 / 8 = 2, so two ASCII bytes stand before it.
    if (high != 0) return n + static_cast<std::size_t>(std::countr_zero(high)) / 8;
    n += 8;
  }
  while (n < bytes.size() && static_cast<unsigned char>(bytes[n]) < 0x80) ++n;
  return n;
}

}  // namespace

TextEncoding DetectEncoding(std::string_view start, EncodingChoice choice) {
  if (choice == EncodingChoice::Cp437) return TextEncoding::Cp437;
  if (choice == EncodingChoice::Utf8 || start.starts_with(kUtf8ByteOrderMark)) {
    return TextEncoding::Utf8;
  }
  // Only the text counts: nothing after a Ctrl+Z is ever shown.
  start = start.substr(0, start.find(kCtrlZ));
  const std::size_t sampleEnd = std::min(start.size(), kEncodingSampleBytes);
  std::size_t characters = 0;
  std::size_t invalid = 0;
  std::size_t pos = 0;
  while (pos < sampleEnd) {
    const Utf8Sequence sequence = DecodeUtf8(start.substr(pos));
    if (sequence.kind == Utf8Sequence::Kind::Character) {
      pos += sequence.length;
      // ASCII is no evidence either way. A three-byte character starting at offset 65535 ends at
      // 65538, past the 65536-byte sample, and is not counted.
      if (sequence.length > 1 && pos <= sampleEnd) ++characters;
    } else {
      ++invalid;
      ++pos;
    }
  }
  // A tie goes to CP437, so pure ASCII (0 against 0) does too.
  return characters > invalid ? TextEncoding::Utf8 : TextEncoding::Cp437;
}

void Utf8ToCells(std::string_view bytes, Text& cells, ByteWidths& widths) {
  std::u32string chars;
  Utf8ToCells(bytes, cells, widths, chars);
}

void Utf8ToCells(std::string_view bytes, Text& cells, ByteWidths& widths, std::u32string& chars) {
  chars.clear();
  cells.clear();
  widths.clear();
  cells.reserve(bytes.size());
  bool wide = false;  // Widths are kept once a character is wider than a byte.
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const auto byte = static_cast<unsigned char>(bytes[pos]);
    if (byte < 0x80) {
      cells += static_cast<char>(byte);
      chars += static_cast<char32_t>(byte);
      ++pos;
      if (wide) widths.push_back(1);
      continue;
    }
    const CellRead read = ReadCell(bytes.substr(pos));
    pos += read.width;
    if (!wide && read.width > 1) {
      wide = true;
      // The cells so far were all one byte, so their widths are filled in before this cell is
      // added: "ab" and then a two-byte character gives 1, 1, 2.
      widths.assign(cells.size(), 1);
    }
    cells += read.cell;
    // A 0 is stored too, which keeps `chars` and `cells` the same length.
    chars += read.c;
    if (wide) widths.push_back(static_cast<ByteWidths::value_type>(read.width));
  }
}

void Utf8ToCells(std::string_view bytes, Text& cells) {
  cells.clear();
  cells.reserve(bytes.size());
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const std::size_t ascii = AsciiRun(bytes.substr(pos));
    cells.append(bytes.substr(pos, ascii));
    pos += ascii;
    // ReadCell looks at the first byte, so it must not get an empty rest.
    if (pos == bytes.size()) break;
    const CellRead read = ReadCell(bytes.substr(pos));
    cells += read.cell;
    pos += read.width;
  }
}

std::size_t WholeCharacters(std::string_view piece, std::string_view after) {
  // A cut character has at most three of its four bytes in `piece`, so only the last three can
  // start one.
  const std::size_t from = piece.size() - std::min(piece.size(), kLongestCharacter - 1);
  for (std::size_t lead = from; lead < piece.size(); ++lead) {
    const std::string_view tail = piece.substr(lead);
    if (DecodeUtf8(tail).kind != Utf8Sequence::Kind::Incomplete) continue;
    std::string joined(tail);
    joined.append(after.substr(0, kLongestCharacter - 1));
    // With E2 82 ending `piece` and AC opening `after`, the cut falls before E2. If `after` does
    // not complete the character, its bytes are taken now as single cells. The result is 0 when
    // `piece` holds nothing but a character's start.
    return DecodeUtf8(joined).kind == Utf8Sequence::Kind::Character ? lead : piece.size();
  }
  return piece.size();
}

void AppendWidths(ByteWidths& widths, std::size_t kept, const ByteWidths& moreWidths,
                  std::size_t more) {
  if (widths.empty() && moreWidths.empty()) return;
  if (widths.empty()) {
    widths.assign(kept, 1);
  } else {
    // Widths 1, 2, 3 with `kept` 2 become 2, 3; two more one-byte characters then make 2, 3, 1, 1.
    widths.erase(widths.begin(),
                 widths.end() - static_cast<std::ptrdiff_t>(std::min(kept, widths.size())));
  }
  if (moreWidths.empty()) {
    widths.insert(widths.end(), more, 1);
  } else {
    widths.insert(widths.end(), moreWidths.begin(), moreWidths.end());
  }
}

std::int64_t TrailingBytes(const ByteWidths& widths, std::size_t characters) {
  if (widths.empty()) return static_cast<std::int64_t>(characters);
  characters = std::min(characters, widths.size());
  // The 64-bit start value makes the sum 64-bit as well, so a long line does not overflow the
  // 16-bit width type.
  return std::accumulate(widths.end() - static_cast<std::ptrdiff_t>(characters), widths.end(),
                         std::int64_t{0});
}

Text InFileEncoding(TextEncoding encoding, std::string_view text) {
  if (encoding == TextEncoding::Cp437) return Text(text);
  return Cp437ToUtf8(text);
}

}  // namespace paglet
