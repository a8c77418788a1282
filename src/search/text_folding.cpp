#include "search/text_folding.h"

#include <algorithm>

#include "pc/cp437.h"

namespace paglet {
namespace {

constexpr unsigned char kFormFeed = 12;
constexpr unsigned char kFormFeedStandIn = 2;

}  // namespace

TextFolding::TextFolding(bool exactCase) {
  for (int c = 0; c < 256; ++c) {
    auto folded = static_cast<unsigned char>(c);
    if (folded == kFormFeed) folded = kFormFeedStandIn;
    if (!exactCase) folded = static_cast<unsigned char>(UpperAz(static_cast<char>(folded)));
    table_[c] = folded;
  }
}

bool TextFolding::Holds(std::string_view text, std::string_view part) const {
  const auto same = [this](char x, char y) {
    return (*this)(static_cast<unsigned char>(x)) == (*this)(static_cast<unsigned char>(y));
  };
  return std::search(text.begin(), text.end(), part.begin(), part.end(), same) != text.end() ||
         part.empty();
}

bool TextFolding::HoldsInFile(std::string_view bytes, std::string_view part, TextForm form,
                              Text& cells) const {
  if (form.formatted) {
    cells.clear();
    FormattedCells reader(bytes, form.encoding);
    for (FormattedCell cell; reader.Next(cell);) cells += static_cast<char>(cell.code);
    return Holds(cells, part);
  }
  if (form.encoding == TextEncoding::Cp437 ||
      std::none_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; })) {
    return Holds(bytes, part);
  }
  ByteWidths widths;
  Utf8ToCells(bytes, cells, widths);
  return Holds(cells, part);
}

}  // namespace paglet
