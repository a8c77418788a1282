#pragma once
// Text from other programs: the overstrike of man pages ("X BS X" bold,
// "_ BS X" underlined) and the escape sequences of terminals, SGR colours
// among them. Such bytes take no cell: a sequence belongs to the cell it
// stands before (or, at a line's end, to the line's last cell) and a struck
// character to the cell it strikes, so every cutter of lines counts the
// cells that are shown and a cut always falls between whole cells.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fileio/text_encoding.h"

namespace paglet {

// The colours and marks that SGR sequences leave in force.
struct TextStyle {
  std::int8_t fg = -1;  // It is a DOS colour 0-15, or -1 for the text's own.
  std::int8_t bg = -1;  // It is a DOS colour 0-15, or -1 for the text's own.
  bool bold = false;
  bool underline = false;
  bool reverse = false;
  bool operator==(const TextStyle&) const = default;
};

// How a file's bytes become cells: its encoding, and whether overstrike and
// escape sequences are formatting (text from other programs) or characters.
struct TextForm {
  constexpr TextForm() = default;
  // It makes the form of a plain text of that encoding.
  constexpr TextForm(TextEncoding textEncoding, bool isFormatted = false)  // NOLINT: plain text
      : encoding(textEncoding), formatted(isFormatted) {}
  TextEncoding encoding = TextEncoding::Cp437;
  bool formatted = false;
};

// A sequence is at most kLongestSequence bytes, and the sequences before one
// cell at most kLongestRun in all; an ESC that would start a longer one is a
// character of its own. So a cell's bytes are bounded, and so is what a cut
// of 81 cells must look at.
inline constexpr std::size_t kLongestSequence = 256;
inline constexpr std::size_t kLongestRun = 1024;
inline constexpr std::size_t kMostStrikes = 8;
inline constexpr std::size_t kLongestCell = kLongestRun + (kMostStrikes + 1) * 5;

// Returns the length of the escape sequence at the front of `bytes` (an ESC),
// or 0 when none is complete there within kLongestSequence bytes: CSI (ESC [
// parameters, intermediates, a final byte), the strings (ESC ] P X ^ _ up to
// BEL or ESC \) and the short escapes (ESC, intermediates, a final).
std::size_t SequenceLength(std::string_view bytes);

// Applies the SGR sequence `sequence` (ESC [ ... m) to `style`; any other
// sequence leaves it as it is. 256-colour and RGB colours become the
// nearest of the 16 DOS colours.
void ApplySequence(std::string_view sequence, TextStyle& style);

struct FormattedCell {
  std::size_t end = 0;     // Its bytes end here, counted from the reader's start.
  unsigned char code = 0;  // It is the cell's CP437 character.
  // It is the style as shown: the SGR state, with struck bold and underline.
  TextStyle style;
};

// It reads formatted text cell by cell from the front of `bytes`, which end
// at a line's end or hold more than the cells asked for and kLongestCell
// more.
class FormattedCells {
 public:
  FormattedCells(std::string_view bytes, TextEncoding encoding, TextStyle style = {});
  // Reads the next cell; it returns false when only sequences were left,
  // and those are read.
  bool Next(FormattedCell& cell);
  std::size_t pos() const { return pos_; }
  // Returns the style in force at pos().
  const TextStyle& style() const { return style_; }

 private:
  // Returns how many bytes the character at `at` takes, with its CP437 cell
  // in `code`.
  std::size_t CharacterAt(std::size_t at, unsigned char& code) const;

  std::string_view bytes_;
  TextEncoding encoding_ = TextEncoding::Cp437;
  TextStyle style_;
  std::size_t pos_ = 0;
};

// Makes `style` the style in force after formatted text `bytes` (any number
// of lines), starting from it.
void ApplySequencesIn(std::string_view bytes, TextStyle& style);

// The styles of a formatted line's cells, as the display reads them.
struct LineStyles {
  TextStyle carried;              // It is in force where the next line begins.
  std::vector<TextStyle> shown;   // They are the cells' styles, as shown.
  std::vector<TextStyle> before;  // They are in force before each cell's bytes.
};
// Decodes `bytes` into cells, each cell's file bytes in `widths` (the
// line's last sequences go to its last cell), from styles.carried in force.
void FormattedToCells(std::string_view bytes, TextEncoding encoding, Text& cells,
                      ByteWidths& widths, LineStyles& styles);

// Makes `styles` those of a line of which only the last `kept` characters
// are still wanted, followed by those of the next piece of it: AppendWidths
// for styles.
void AppendStyles(LineStyles& styles, std::size_t kept, const LineStyles& more);

// Returns how much of a piece of a longer line to take so that no cell is
// cut: up to a cell's end, at least kLongestCell before the piece's end.
std::size_t WholeCells(std::string_view piece, TextEncoding encoding);

}  // namespace paglet
