/*
 * Builds a table that gives each byte the code it is compared as, and the reverse list of bytes
 * sharing that code. Text searches use the reverse list to pick likely places and the table to
 * confirm them. File bytes are first turned into display cells where their form needs it, then
 * take the same path.
 */
#include "search/text_folding.h"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "fileio/text_encoding.h"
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
    // With case ignored, 65 and 97 both land under 65, as code[0] and code[1]. A folding that sent
    // three bytes to one code would write past the array.
    Codes& from = foldedFrom_[folded];
    from.code[from.count++] = static_cast<unsigned char>(c);
  }
}

// The caller must leave part.size() readable bytes at `text`; no length is checked here.
bool TextFolding::SameAt(const char* text, std::string_view part) const {
  for (std::size_t k = 0; k < part.size(); ++k) {
    if (table_[static_cast<unsigned char>(text[k])] !=
        table_[static_cast<unsigned char>(part[k])]) {
      return false;
    }
  }
  return true;
}

bool TextFolding::Holds(std::string_view text, std::string_view part) const {
  // This must come before the size less one, which would wrap, and before front() and back().
  if (part.empty()) return true;
  if (part.size() > text.size()) return false;
  const std::size_t last = part.size() - 1;
  const Codes& firsts = foldedFrom_[table_[static_cast<unsigned char>(part.front())]];
  const Codes& lasts = foldedFrom_[table_[static_cast<unsigned char>(part.back())]];
  std::size_t i = 0;
#if defined(__SSE2__)
  // Where the first and the last character both fit, the part is compared.
  const auto either = [](const Codes& codes, __m128i v) {
    const __m128i one = _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(codes.code[0])));
    // A code with a single source has count 1, so both comparisons test the same byte.
    const __m128i other =
        _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(codes.code[codes.count - 1])));
    return _mm_or_si128(one, other);
  };
  // The bound keeps the load at `back` inside the text: with 40 bytes and a part of 5, blocks
  // start at 0 and 16, and the loop below tries 32 to 35.
  for (; i + last + 16 <= text.size(); i += 16) {
    const __m128i front = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    const __m128i back = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i + last));
    auto hits = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(either(firsts, front), either(lasts, back))));
    for (; hits != 0; hits &= hits - 1) {
      if (SameAt(text.data() + i + static_cast<std::size_t>(std::countr_zero(hits)), part)) {
        return true;
      }
    }
  }
#endif
  for (; i + last < text.size(); ++i) {
    if (SameAt(text.data() + i, part)) return true;
  }
  return false;
}

bool TextFolding::HoldsInFile(std::string_view bytes, std::string_view part, TextForm form,
                              Text& cells) const {
  if (form.formatted) {
    cells.clear();
    FormattedCells reader(bytes, form.encoding);
    for (FormattedCell cell; reader.Next(cell);) cells += static_cast<char>(cell.code);
    return Holds(cells, part);
  }
  if (form.encoding == TextEncoding::Cp437) return Holds(bytes, part);
  Utf8ToCells(bytes, cells);
  return Holds(cells, part);
}

}  // namespace paglet
