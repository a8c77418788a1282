// The UTF-8 text of a viewed file as the text channel turns it into cells:
// every byte is in exactly one character, the search's decoding without
// widths gives the same cells, a line read in pieces cut where
// WholeCharacters says gives the cells of the line read whole, and CP437
// text written back as UTF-8 reads back as the same cells.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <string_view>

#include "check.h"
#include "fileio/text_encoding.h"

namespace {

using namespace paglet;
using fuzz::Require;

struct Cells {
  Text cells;
  ByteWidths widths;
};

Cells Convert(std::string_view bytes) {
  Cells c;
  Utf8ToCells(bytes, c.cells, c.widths);
  if (c.widths.empty()) {
    Require(c.cells.size() == bytes.size(), "one-byte characters: a cell for each byte");
  } else {
    Require(c.widths.size() == c.cells.size(), "a width for every cell");
    Require(std::accumulate(c.widths.begin(), c.widths.end(), std::size_t{0}) == bytes.size(),
            "the widths add up to the bytes");
    for (const std::uint8_t w : c.widths) Require(w >= 1 && w <= 4, "a character is 1-4 bytes");
  }
  Text alone = "x";
  Utf8ToCells(bytes, alone);
  Require(alone == c.cells, "the cells decoded without widths are the same");
  return c;
}

std::uint8_t WidthAt(const Cells& c, std::size_t i) { return c.widths.empty() ? 1 : c.widths[i]; }

}  // namespace

// The input: a cut point, then the bytes of a line.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string_view line(reinterpret_cast<const char*>(data + 1), size - 1);
  const Cells whole = Convert(line);

  // The line is read in two pieces, as a line longer than a read is.
  const std::size_t cut = line.empty() ? 0 : data[0] % (line.size() + 1);
  const std::string_view piece = line.substr(0, cut);
  const std::size_t taken = WholeCharacters(piece, line.substr(cut));
  Require(taken <= piece.size() && taken + 3 >= piece.size(),
          "a piece gives back at most a character's start");
  const Cells first = Convert(line.substr(0, taken));
  const Cells rest = Convert(line.substr(taken));
  Require(first.cells + rest.cells == whole.cells, "pieces cut at whole characters read the same");

  // TrailingBytes gives the file bytes of the last n characters.
  ByteWidths widths = whole.widths;
  if (widths.empty()) widths.assign(whole.cells.size(), 1);
  std::int64_t trailing = 0;
  for (std::size_t n = 0; n <= whole.cells.size(); n += 1 + whole.cells.size() / 8) {
    trailing = 0;
    for (std::size_t i = whole.cells.size() - n; i < whole.cells.size(); ++i) {
      trailing += WidthAt(whole, i);
    }
    Require(TrailingBytes(widths, n) == trailing, "the trailing characters' bytes");
  }

  // CP437 text as a UTF-8 file holds it, read back; only the no-break
  // space (255) comes back as a blank, so that a search for words finds it.
  Text blanked(line);
  std::replace(blanked.begin(), blanked.end(), '\xff', ' ');
  const Text written = InFileEncoding(TextEncoding::Utf8, line);
  Require(Convert(written).cells == blanked, "CP437 written as UTF-8 reads back the same");
  return 0;
}
