#include "fileio/text_encoding.h"

#include <algorithm>
#include <numeric>

#include "pc/cp437.h"
#include "pc/unicode_cells.h"

namespace paglet {
namespace {

constexpr char kCtrlZ = 26;
constexpr std::size_t kLongestCharacter = 4;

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
    const std::size_t at = pos;
    if (static_cast<unsigned char>(start[pos]) < 0x80) {
      ++pos;
    } else if (DecodeUtf8(start, pos)) {
      if (pos <= sampleEnd) ++characters;
    } else {
      ++invalid;
      pos = at + 1;
    }
  }
  return characters > invalid ? TextEncoding::Utf8 : TextEncoding::Cp437;
}

void Utf8ToCells(std::string_view bytes, Text& cells, ByteWidths& widths) {
  cells.clear();
  widths.clear();
  cells.reserve(bytes.size());
  bool wide = false;  // widths are kept once a character is wider than a byte
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const auto byte = static_cast<unsigned char>(bytes[pos]);
    if (byte < 0x80) {
      cells += static_cast<char>(byte);
      ++pos;
      if (wide) widths.push_back(1);
      continue;
    }
    const std::size_t at = pos;
    const std::optional<char32_t> c = DecodeUtf8(bytes, pos);
    if (!c) pos = at + 1;
    const auto width = static_cast<std::uint8_t>(pos - at);
    if (!wide && width > 1) {
      wide = true;
      widths.assign(cells.size(), 1);
    }
    cells += static_cast<char>(c ? Cp437Cell(*c) : byte);
    if (wide) widths.push_back(width);
  }
}

std::size_t WholeCharacters(std::string_view piece, std::string_view after) {
  const std::size_t from = piece.size() - std::min(piece.size(), kLongestCharacter - 1);
  for (std::size_t lead = piece.size(); lead > from; --lead) {
    const auto byte = static_cast<unsigned char>(piece[lead - 1]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    std::string joined(piece.substr(lead - 1));
    joined.append(after.substr(0, kLongestCharacter - 1));
    std::size_t pos = 0;
    const bool crosses = DecodeUtf8(joined, pos) && pos > piece.size() - (lead - 1);
    return crosses ? lead - 1 : piece.size();
  }
  return piece.size();
}

std::int64_t TrailingBytes(const ByteWidths& widths, std::size_t characters) {
  if (widths.empty()) return static_cast<std::int64_t>(characters);
  characters = std::min(characters, widths.size());
  return std::accumulate(widths.end() - static_cast<std::ptrdiff_t>(characters), widths.end(),
                         std::int64_t{0});
}

Text InFileEncoding(TextEncoding encoding, std::string_view text) {
  if (encoding == TextEncoding::Cp437) return Text(text);
  return Cp437ToUtf8(text);
}

}  // namespace paglet
