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
    const Utf8Sequence sequence = DecodeUtf8(start.substr(pos));
    if (sequence.kind == Utf8Sequence::Kind::Character) {
      pos += sequence.length;
      if (sequence.length > 1 && pos <= sampleEnd) ++characters;
    } else {
      ++invalid;
      ++pos;
    }
  }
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
    const Utf8Sequence sequence = DecodeUtf8(bytes.substr(pos));
    const bool character = sequence.kind == Utf8Sequence::Kind::Character;
    // What is no character is shown byte by byte, each as its CP437 one.
    const std::size_t width = character ? sequence.length : 1;
    pos += width;
    if (!wide && width > 1) {
      wide = true;
      widths.assign(cells.size(), 1);
    }
    cells += static_cast<char>(character ? Cp437Cell(sequence.c) : byte);
    chars += character ? sequence.c : 0;
    if (wide) widths.push_back(static_cast<ByteWidths::value_type>(width));
  }
}

std::size_t WholeCharacters(std::string_view piece, std::string_view after) {
  const std::size_t from = piece.size() - std::min(piece.size(), kLongestCharacter - 1);
  for (std::size_t lead = from; lead < piece.size(); ++lead) {
    const std::string_view tail = piece.substr(lead);
    if (DecodeUtf8(tail).kind != Utf8Sequence::Kind::Incomplete) continue;
    std::string joined(tail);
    joined.append(after.substr(0, kLongestCharacter - 1));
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
  return std::accumulate(widths.end() - static_cast<std::ptrdiff_t>(characters), widths.end(),
                         std::int64_t{0});
}

Text InFileEncoding(TextEncoding encoding, std::string_view text) {
  if (encoding == TextEncoding::Cp437) return Text(text);
  return Cp437ToUtf8(text);
}

}  // namespace paglet
