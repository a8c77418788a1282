// The cut of a UTF-8 file line's bytes against the display's own: its
// cells decoded as the line reader decodes them, cut as CP437 is, and
// taken back to bytes by their widths. Well-formed bytes are counted by
// blocks and the rest character by character, so lines mix the two, with
// every kind of byte that is no character, at every place in a block.

#include "scan/file_screen_line.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <string>
#include <string_view>

#include "fileio/text_encoding.h"
#include "scan/screen_line.h"
#include "scan/utf8_blocks.h"

namespace paglet {
namespace {

std::size_t DisplayCut(std::string_view rest) {
  Text cells;
  ByteWidths widths;
  Utf8ToCells(rest, cells, widths);
  const std::size_t taken = CutScreenLine(cells);
  if (widths.empty()) return taken;
  return std::accumulate(widths.begin(), widths.begin() + static_cast<std::ptrdiff_t>(taken),
                         std::size_t{0});
}

std::string Line(std::mt19937& random) {
  constexpr std::string_view kWellFormed[] = {
      "é", "─", "日", "😀", "\xED\x9F\xBF", "\xF4\x8F\xBF\xBF"};
  constexpr std::string_view kNoCharacter[] = {"\x80",
                                               "\xBF",
                                               "\xC0\xAF",
                                               "\xC1\xBF",
                                               "\xE0\x80\x80",
                                               "\xE0\x9F\xBF",
                                               "\xED\xA0\x80",
                                               "\xF0\x80\x80\x80",
                                               "\xF0\x8F\xBF\xBF",
                                               "\xF4\x90\x80\x80",
                                               "\xF5\x80\x80\x80",
                                               "\xFF",
                                               "\xE2\x94",
                                               "\xC3",
                                               "\xF0\x9F\x98"};
  const bool clean = random() % 3 != 0;
  const unsigned length = 20 + random() % 380;
  std::string line;
  while (line.size() < length) {
    const unsigned k = random() % 100;
    if (k < 55) {
      line += static_cast<char>('a' + random() % 26);
    } else if (k < 70) {
      line += ' ';
    } else if (k < 74) {
      line += random() % 2 == 0 ? '\t' : '-';
    } else if (k < 97 || clean) {
      line += kWellFormed[random() % std::size(kWellFormed)];
    } else {
      line += kNoCharacter[random() % std::size(kNoCharacter)];
    }
  }
  return line;
}

TEST(CutFileScreenLine, CutsUtf8AsTheDisplayCutsItsCells) {
  const TextForm utf8(TextEncoding::Utf8);
  // A character cut short is two cells, one for each byte, where a block
  // ends: before ASCII, and at the end of a rest of whole blocks. Either
  // way its first 80 cells end a byte earlier than 80 of a whole one.
  constexpr std::size_t kBlock = kUtf8BlockBytes;
  std::string shortAtTheEnd;
  for (int i = 0; i < 15; ++i) shortAtTheEnd += "é";
  shortAtTheEnd += std::string(64, 'a') + "\xE2\x94";
  static_assert(96 % kBlock == 0, "the rest is of whole blocks");
  const struct {
    std::string line;
    std::size_t cut;
  } cutShort[] = {
      {std::string(kBlock - 2, 'a') + "\xE2\x94" + std::string(80 - kBlock, 'a') + " " +
           std::string(10, 'a'),
       kBlock},
      {shortAtTheEnd, 95},
  };
  for (const auto& c : cutShort) {
    EXPECT_EQ(DisplayCut(c.line), c.cut) << c.line;
    EXPECT_EQ(CutFileScreenLine(c.line, utf8), c.cut) << c.line;
  }
  std::mt19937 random(5);
  for (int i = 0; i < 20000; ++i) {
    const std::string line = Line(random);
    std::string_view rest = line;
    while (!rest.empty()) {
      const std::size_t expected = DisplayCut(rest);
      ASSERT_EQ(CutFileScreenLine(rest, utf8), expected) << "line " << i << ": " << rest;
      // What a cut may look at is enough.
      const std::string_view viewed = rest.substr(0, CutViewBytes(utf8));
      ASSERT_EQ(CutFileScreenLine(viewed, utf8), expected) << "line " << i << ": " << rest;
      rest.remove_prefix(expected);
    }
  }
}

}  // namespace
}  // namespace paglet
