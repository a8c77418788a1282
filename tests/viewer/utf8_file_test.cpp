// A UTF-8 file on screen: one cell per character, and every position,
// figure and page start in the file's own bytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "scan/page_rule.h"
#include "support/harness.h"
#include "support/keys.h"

namespace paglet {
namespace {

using namespace test::keys;

const std::string kMark = "\xFE";

TEST(Utf8File, EachCharacterTakesOneCell) {
  const struct {
    const char* name;
    std::string line;
    std::string cells;  // Row 2 as CP437, the end mark after the last cell.
  } cases[] = {
      {"accents", "café naïve Ünïcödé",
       "caf\x82 na\x8Bve \x9An\x8B"
       "c\x94"
       "d\x82"},
      {"box drawing", "┌─┐│└┘═║╬", "\xDA\xC4\xBF\xB3\xC0\xD9\xCD\xBA\xCE"},
      {"CP437's symbols", "■ π ½ ° ± ≥ ß µ", "\xFE \xE3 \xAB \xF8 \xF1 \xF2 \xE1 \xE6"},
      {"look-alikes", "‘a’ “b” – — 1\u00A02 …", "'a' \"b\" - - 1 2 \xA8"},
      {"rounded and heavy corners", "╭╮╰╯┏━┓", "\xDA\xBF\xC0\xD9\xDA\xC4\xBF"},
      {"stand-ins", "日本語 😀 e\u0301", "\xA8\xA8\xA8 \xA8 e\xA8"},
      {"invalid bytes as CP437",
       "\x80"
       "a\xFF"
       "b\xE9",
       "\x80"
       "a\xFF"
       "b\xE9"},
      {"an overlong slash byte by byte",
       "\xC0\xAF"
       "x",
       "\xC0\xAF"
       "x"},
      {"a surrogate byte by byte",
       "\xED\xA0\x80"
       "x",
       "\xED\xA0\x80"
       "x"},
      {"the byte-order mark is not shown",
       "\xEF\xBB\xBF"
       "abc",
       "abc"},
      {"tabs widen as ever", "é\tx", "\x82       x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::Harness h;
    h.host.encoding = EncodingChoice::Utf8;
    h.dir.Write("U.TXT", c.line + "\n");
    h.Run("U.TXT");
    EXPECT_EQ(h.RowTrimmed(2), c.cells + kMark);
  }
}

TEST(Utf8File, AutoFindsUtf8AndLeavesCp437AsItIs) {
  const std::string utf8 = "café ─┐\n";
  const std::string cp437 = "caf\x82 \xC4\xBF\n";
  const struct {
    const char* name;
    std::string bytes;
    EncodingChoice choice;
    std::string cells;
  } cases[] = {
      {"a UTF-8 file", utf8, EncodingChoice::Auto, "caf\x82 \xC4\xBF"},
      {"a CP437 file", cp437, EncodingChoice::Auto, "caf\x82 \xC4\xBF"},
      {"UTF-8 forced CP437 shows its bytes", utf8, EncodingChoice::Cp437,
       "caf\xC3\xA9 \xE2\x94\x80\xE2\x94\x90"},
      {"UTF-16 shows its bytes", std::string("\xFF\xFEh\0i\0", 6), EncodingChoice::Auto,
       "\xFF\xFEh i"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::Harness h;
    h.host.encoding = c.choice;
    h.dir.Write("U.TXT", c.bytes);
    h.Run("U.TXT");
    EXPECT_EQ(h.RowTrimmed(2).substr(0, c.cells.size()), c.cells);
  }
}

// The lines take two screen lines each, every character two bytes: "é" x 79
// and a blank, then "ü" x 40. The 12th line's second screen line opens page
// 2.
struct Utf8Pages : ::testing::Test {
  static constexpr int kLines = 50;
  static constexpr std::int64_t kLineBytes = 79 * 2 + 1 + 40 * 2 + 1;

  void SetUp() override {
    std::string line;
    for (int i = 0; i < 79; ++i) line += "é";
    line += " ";
    for (int i = 0; i < 40; ++i) line += "ü";
    for (int i = 0; i < kLines; ++i) text += line + "\n";
    h.dir.Write("P.TXT", text);
  }

  // The 1-based byte where screen line `s` (0-based) of the file begins.
  static std::int64_t ScreenLineStart(int s) {
    return (s / 2) * kLineBytes + (s % 2 == 0 ? 0 : 79 * 2 + 1) + 1;
  }

  // The table's page starts, those between its kept entries found by the
  // page rule over the file's bytes.
  std::vector<std::int64_t> Starts() const {
    const ScanSource source = [this](std::int64_t offset, std::span<char> out) {
      const std::string_view rest = std::string_view(text).substr(static_cast<std::size_t>(offset));
      const std::size_t n = std::min(rest.size(), out.size());
      std::copy_n(rest.begin(), n, out.begin());
      return n;
    };
    const PageStarts& pages = h.paglet->pages;
    std::vector<std::int64_t> starts;
    for (std::int32_t page = 0; page <= pages.lastKnownPage; ++page) {
      starts.push_back(PageStart(source, static_cast<std::int64_t>(text.size()), pages, page,
                                 TextEncoding::Utf8));
    }
    return starts;
  }

  static std::vector<std::int64_t> Expected() {
    std::vector<std::int64_t> starts;
    for (int s = 0; s < kLines * 2; s += 23) starts.push_back(ScreenLineStart(s));
    return starts;
  }

  std::string text;
  test::Harness h;
};

TEST_F(Utf8Pages, PagingForwardRecordsTheBytesWhereThePagesBegin) {
  for (int page = 1; page < 5; ++page) h.keys.Press(kPgDn);
  h.keys.Press(kPgUp);
  h.Run("P.TXT");
  EXPECT_EQ(Starts(), Expected());
  // Page 4 again, reached back through the table: it begins with the
  // second screen line of a file line, as it did the first time.
  EXPECT_EQ(h.paglet->view.pageIndex, 3);
  EXPECT_EQ(h.RowTrimmed(2), std::string(40, '\x81') + kMark);
  // The file is read up to the page's last screen line, the second of the
  // 46th file line.
  EXPECT_EQ(h.Row(25).substr(14, 13), "Bytes: " + std::to_string(46 * kLineBytes + 1) + " ");
  EXPECT_EQ(h.Row(25).substr(33, 3),
            std::to_string((46 * kLineBytes + 1) * 100 / (kLines * kLineBytes)) + "%");
}

TEST_F(Utf8Pages, TheScanFindsTheSamePageStarts) {
  h.keys.Press(kCtrlPgDn);
  h.Run("P.TXT");
  EXPECT_EQ(Starts(), Expected());
  EXPECT_EQ(h.paglet->view.pageIndex, 4);
  EXPECT_EQ(h.RowTrimmed(2), std::string(79, '\x82'));
}

}  // namespace
}  // namespace paglet
