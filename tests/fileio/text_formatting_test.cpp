/*
 * Checks how text with overstrikes and terminal sequences is decoded into cells, with a width in
 * bytes and a style for each cell. Decode wraps the call under test: it passes in the style left
 * by earlier text and returns the cells, the widths and the styles, among them the one to carry
 * into the next text. The tests chain calls through that carried style, as lines or pieces of a
 * line follow one another, and compare it with ApplySequencesIn, which follows the style without
 * giving cells.
 */
#include "fileio/text_formatting.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace paglet::test {
namespace {

// A cell's style in a table: colours and the marks B (bold), U (underline)
// and R (reverse).
struct Look {
  // -1 is the default colour, so a reset gives the same look as text that was never coloured.
  int fg = -1;
  int bg = -1;
  const char* marks = "";
};

TextStyle StyleOf(const Look& look) {
  const std::string marks = look.marks;
  return {.fg = static_cast<std::int8_t>(look.fg),
          .bg = static_cast<std::int8_t>(look.bg),
          .bold = marks.find('B') != std::string::npos,
          .underline = marks.find('U') != std::string::npos,
          .reverse = marks.find('R') != std::string::npos};
}

// Styles are compared through this text, so a failed case prints both of them readably.
std::string Describe(const TextStyle& s) {
  return "fg " + std::to_string(s.fg) + " bg " + std::to_string(s.bg) + (s.bold ? " B" : "") +
         (s.underline ? " U" : "") + (s.reverse ? " R" : "");
}

struct Decoded {
  Text cells;
  ByteWidths widths;
  LineStyles styles;
};

Decoded Decode(std::string_view bytes, TextEncoding encoding = TextEncoding::Cp437,
               TextStyle from = {}) {
  Decoded d;
  // This goes both ways: it holds the style in force before the bytes, and after the call the
  // style their last sequence left.
  d.styles.carried = from;
  FormattedToCells(bytes, encoding, d.cells, d.widths, d.styles);
  return d;
}

// Bytes go in, cells and their styles come out; each cell's bytes add up to
// the line.
TEST(FormattedText, OverstrikeAndSequencesBecomeStyledCells) {
  const Look plain;
  const Look bold{.marks = "B"};
  const Look under{.marks = "U"};
  // Colours are numbered as in PC text attributes, not as in the sequences: 31 gives 4 and 44
  // gives background 1. The bright forms add 8, so 91 gives 12.
  const Look red{.fg = 4};
  const struct {
    const char* name;
    std::string bytes;
    TextEncoding encoding;
    std::string cells;
    // Holds one look per cell. A style lasts until it is changed: in the "256 colours" row the
    // fourth cell keeps foreground 7 from the third and gains background 1.
    std::vector<Look> looks;
  } cases[] = {
      {"man's bold", "N\bNA\bAM\bME\bE", TextEncoding::Cp437, "NAME", {bold, bold, bold, bold}},
      {"man's underline", "_\bx_\by", TextEncoding::Cp437, "xy", {under, under}},
      {"underline struck after", "x\b_", TextEncoding::Cp437, "x", {under}},
      {"a bold underscore", "_\b_", TextEncoding::Cp437, "_", {bold}},
      {"bold and underlined", "_\bx\bx", TextEncoding::Cp437, "x", {{.marks = "BU"}}},
      {"a UTF-8 character struck", "\xC3\xA9\b\xC3\xA9", TextEncoding::Utf8, "\x82", {bold}},
      {"UTF-8 underlined", "_\b\xE2\x94\x80", TextEncoding::Utf8, "\xC4", {under}},
      {"two others struck: the last shows", "+\bo", TextEncoding::Cp437, "o", {plain}},
      {"a backspace that strikes nothing", "a\b", TextEncoding::Cp437, "a\b", {plain, plain}},
      {"backspaces at the start", "\b\ba", TextEncoding::Cp437, "\b\ba", {plain, plain, plain}},
      {"no control character is struck",
       "\t\b\t",
       TextEncoding::Cp437,
       "\t\b\t",
       {plain, plain, plain}},
      {"red, then reset", "\x1b[31mr\x1b[m.", TextEncoding::Cp437, "r.", {red, plain}},
      {"0 resets too", "\x1b[1;31mr\x1b[0m.", TextEncoding::Cp437, "r.", {{4, -1, "B"}, plain}},
      {"bright", "\x1b[91ma\x1b[97mb", TextEncoding::Cp437, "ab", {{.fg = 12}, {.fg = 15}}},
      {"backgrounds",
       "\x1b[44ma\x1b[103mb\x1b[49mc",
       TextEncoding::Cp437,
       "abc",
       {{.bg = 1}, {.bg = 14}, plain}},
      {"256 colours",
       "\x1b[38;5;9ma\x1b[38;5;196mb\x1b[38;5;244mc\x1b[48;5;21md",
       TextEncoding::Cp437,
       "abcd",
       {{.fg = 12}, {.fg = 4}, {.fg = 7}, {7, 1}}},
      {"256 colours by colons", "\x1b[38:5:2ma", TextEncoding::Cp437, "a", {{.fg = 2}}},
      {"RGB by colons, with and without a colour space",
       "\x1b[38:2::255:0:0ma\x1b[48:2:0:0:170mb",
       TextEncoding::Cp437,
       "ab",
       {{.fg = 4}, {4, 1}}},
      {"RGB by colons", "\x1b[38:2:0:170:0mg", TextEncoding::Cp437, "g", {{.fg = 2}}},
      {"RGB",
       "\x1b[38;2;255;255;255ma\x1b[38;2;0;0;160mb",
       TextEncoding::Cp437,
       "ab",
       {{.fg = 15}, {.fg = 1}}},
      {"default colours",
       "\x1b[31;42ma\x1b[39mb\x1b[49mc",
       TextEncoding::Cp437,
       "abc",
       {{4, 2}, {-1, 2}, plain}},
      {"marks on and off",
       "\x1b[1;4;7ma\x1b[22mb\x1b[24mc\x1b[27md",
       TextEncoding::Cp437,
       "abcd",
       {{.marks = "BUR"}, {.marks = "UR"}, {.marks = "R"}, plain}},
      {"a malformed colour is passed over", "\x1b[38;5mx", TextEncoding::Cp437, "x", {plain}},
      {"other sequences are dropped",
       "\x1b[Ka\x1b(Bb\x1b=c\x1b[2Jd",
       TextEncoding::Cp437,
       "abcd",
       {plain, plain, plain, plain}},
      {"a private form is no colour", "\x1b[>4;2ma", TextEncoding::Cp437, "a", {plain}},
      {"a hyperlink",
       "\x1b]8;;http://a/b\x1b\\link\x1b]8;;\a",
       TextEncoding::Cp437,
       "link",
       {plain, plain, plain, plain}},
      {"a sequence a control character breaks: its ESC is a character",
       "\x1b[3\tx",
       TextEncoding::Cp437,
       "\x1b[3\tx",
       {plain, plain, plain, plain, plain}},
      {"an ESC at the end", "a\x1b", TextEncoding::Cp437, "a\x1b", {plain, plain}},
      {"an ESC before a zero byte",
       std::string("\x1b\0x\a", 4),
       TextEncoding::Cp437,
       std::string("\x1b\0x\a", 4),
       {plain, plain, plain, plain}},
      {"only sequences", "\x1b[1m\x1b[m", TextEncoding::Cp437, "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Decoded d = Decode(c.bytes, c.encoding);
    EXPECT_EQ(d.cells, c.cells);
    // A wrong count must stop the test here, because the loop below indexes the styles by the
    // expected looks.
    ASSERT_EQ(d.styles.shown.size(), c.looks.size());
    for (std::size_t i = 0; i < c.looks.size(); ++i) {
      EXPECT_EQ(Describe(d.styles.shown[i]), Describe(StyleOf(c.looks[i]))) << "cell " << i;
    }
    // Without a cell there is nothing the sequences' bytes could belong to. Otherwise the widths
    // are listed even where they are all 1: "a\b" gives two cells and a sum of 2.
    if (!d.cells.empty()) {
      EXPECT_EQ(std::accumulate(d.widths.begin(), d.widths.end(), std::size_t{0}), c.bytes.size());
    }
  }
}

// A page that starts inside a line starts at a cell's first byte, its
// sequences included, with the style in force before them.
TEST(FormattedText, SequencesGoWithTheCellAfterThemAndTheLastOnesWithTheLast) {
  const Decoded d = Decode("a\x1b[31mb\x1b[m");
  EXPECT_EQ(d.cells, "ab");
  // The 9 bytes are five for the red sequence, one for "b" and three for the reset, which has no
  // later cell to go with.
  EXPECT_EQ(d.widths, (ByteWidths{1, 9}));
  EXPECT_EQ(d.styles.before[1], TextStyle{});
  EXPECT_EQ(d.styles.shown[1].fg, 4);
  EXPECT_EQ(d.styles.carried, TextStyle{});
}

TEST(FormattedText, TheStyleRunsOnFromLineToLine) {
  const Decoded first = Decode("\x1b[1;32mgreen");
  const Decoded second = Decode("still\x1b[m", TextEncoding::Cp437, first.styles.carried);
  EXPECT_EQ(Describe(second.styles.shown[0]), Describe(StyleOf({2, -1, "B"})));
  EXPECT_EQ(second.styles.carried, TextStyle{});

  TextStyle style;
  // One call follows the style across line ends: bold green, then reverse added, then bold taken
  // off by 22, which leaves green and reverse.
  ApplySequencesIn("\x1b[1;32mgreen\nstill\x1b[7m\r\n\x1b[22mx", style);
  EXPECT_EQ(Describe(style), Describe(StyleOf({2, -1, "R"})));
}

// A run of sequences is bounded, so a cell's bytes are: the sequence that
// would pass the bound is characters, and a new run begins after them.
TEST(FormattedText, ARunLongerThanARunMayBeBreaksIntoCharacters) {
  std::string bytes;
  // This makes 1200 bytes of sequences. Just one of them turns into the four characters ESC [ 4 m;
  // those before it fit in the first run and those after it go with "x" as the second.
  for (int i = 0; i < 300; ++i) bytes += "\x1b[4m";
  bytes += "x";
  const Decoded d = Decode(bytes);
  EXPECT_EQ(d.cells, "\x1b[4mx");
  TextStyle style;
  ApplySequencesIn(bytes, style);
  EXPECT_TRUE(style.underline);
  // Both ways through the bytes must end in the same style, or text passed over would leave
  // another style than text decoded.
  EXPECT_EQ(d.styles.carried, style);
}

// A piece of a long line ends after a whole cell, far enough from its end
// that the cell is whole whatever follows: read in two, the cells are the
// same as read at once.
TEST(FormattedText, APieceEndsAfterAWholeCell) {
  // The repeated part has strikes and a sequence between a backspace and the character it strikes,
  // so a careless cut would change the cells. Three times the longest cell keeps the lower bound
  // below, size minus two cells, above zero.
  std::string line;
  while (line.size() < 3 * kLongestCell) line += "ab\b\x1b[31mb_\bc";
  const std::size_t kept = WholeCells(line, TextEncoding::Cp437);
  EXPECT_LE(kept, line.size() - kLongestCell);
  EXPECT_GT(kept, line.size() - 2 * kLongestCell);
  const Decoded whole = Decode(line);
  const Decoded front = Decode(std::string_view(line).substr(0, kept));
  // The back part starts with the style the front part left, as the next piece of a line would.
  const Decoded back =
      Decode(std::string_view(line).substr(kept), TextEncoding::Cp437, front.styles.carried);
  EXPECT_EQ(front.cells + back.cells, whole.cells);
}

}  // namespace
}  // namespace paglet::test
