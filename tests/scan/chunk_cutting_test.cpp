// The counting pass against the rule, screen line for screen line: a
// chunk that holds the whole text must count exactly the screen lines that
// cutting each of its file lines gives. The scan's other tests compare
// page starts, which a line too few or too many often leaves alone.

#include "scan/chunk_cutting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <string_view>

#include "scan/page_rule.h"

namespace paglet {
namespace {

// The screen lines of a text by the rule, cut one after another as paging
// forward cuts them.
std::int64_t ScreenLinesByTheRule(const ScanSource& source, std::int64_t length, TextForm form) {
  PageReader reader(source, length, 0, 4096, form);
  std::int64_t lines = 0;
  for (; reader.TextRemains(); ++lines) reader.CutLine();
  return lines;
}

// Lines of every width up to three screens, of letters and blanks with
// tabs anywhere, so that tabs fall in every column and widen lines past
// the screen by one blank or many; in UTF-8, with characters of two to
// four bytes among them, and in formatted text with sequences and
// overstrikes.
std::string Generate(unsigned seed, int lines, unsigned tabsIn, TextForm form) {
  std::mt19937 random(seed);
  std::string text;
  for (int i = 0; i < lines; ++i) {
    const unsigned length = random() % 4 == 0 ? random() % 240 : 60 + random() % 40;
    for (unsigned at = 0; at < length; ++at) {
      const unsigned k = random() % 100;
      if (form.encoding == TextEncoding::Utf8 && k % 7 == 0) {
        static constexpr const char* kWide[] = {"\xC3\xA9", "\xE2\x94\x80", "\xF0\x9F\x98\x80"};
        text += kWide[k % 3];
        continue;
      }
      if (form.formatted && k % 9 == 0) {
        static constexpr const char* kMarks[] = {"\x1b[1m", "_\bu", "\x1b[0m", "b\bb"};
        text += kMarks[k % 4];
        continue;
      }
      text += k < 100 / tabsIn ? '\t' : k < 30 ? ' ' : static_cast<char>('a' + k % 26);
    }
    static constexpr const char* kEnds[] = {"\n", "\r\n", "\r"};
    text += kEnds[random() % 8 == 0 ? 1 + random() % 2 : 0];
  }
  // A tab in every column, in lines of 70 to 75 bytes, which widen to just
  // within the screen or just past it.
  for (std::size_t column = 0; column < 24; ++column) {
    for (std::size_t length = 70; length <= 75; ++length) {
      text += std::string(column, 'c') + '\t' + std::string(length - column - 1, 'w') + '\n';
    }
  }
  return text;
}

TEST(CountChunk, CountsTheScreenLinesOfTheRule) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    const TextForm form(seed % 4 == 0 ? TextEncoding::Utf8 : TextEncoding::Cp437, seed % 3 == 0);
    const std::string text = Generate(seed, 400, 3 + seed % 20, form);
    const auto length = static_cast<std::int64_t>(text.size());
    const ScanSource source = [&text](std::int64_t offset, std::span<char> out) {
      const std::size_t n = std::min(out.size(), text.size() - static_cast<std::size_t>(offset));
      std::memcpy(out.data(), text.data() + offset, n);
      return n;
    };
    for (const BlockInstructions way :
         {BlockInstructions::Baseline, BlockInstructions::Avx2, BlockInstructions::Avx512}) {
      SCOPED_TRACE("seed " + std::to_string(seed) + ", way " +
                   std::to_string(static_cast<int>(UsableBlockInstructions(way))));
      CountedChunk c;
      CountChunk({.begin = 0, .end = length, .dataEnd = length, .lineStartAtBegin = true}, source,
                 length, form, way, c);
      EXPECT_EQ(c.resumeAt, -1);
      EXPECT_EQ(c.lines, ScreenLinesByTheRule(source, length, form));
    }
  }
}

}  // namespace
}  // namespace paglet
