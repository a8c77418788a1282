// A page is the same page however it is reached: paging forward, the
// end-of-file scan's table, PgUp, S, a digit, a search. Generated files of
// many shapes are paged through every way, and each page's text, colours,
// number and start compared.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "program/step_loop.h"
#include "support/keys.h"
#include "support/outcomes.h"
#include "viewer/navigation.h"
#include "viewer_run.h"

namespace paglet {
namespace {

using namespace test::keys;

constexpr Key kShowAgain = Char('S');

struct Shown {
  std::int32_t page = 0;
  std::int64_t start = 0;
  std::string rows;   // Rows 2-24 and the status line's page figure.
  std::string attrs;  // The attributes of rows 2-24.

  bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& s, std::ostream* os) {
  *os << "page " << s.page + 1 << " from byte " << s.start << ":\n" << s.rows << "\n";
  for (std::size_t i = 0; i < s.attrs.size(); ++i) {
    *os << std::hex << static_cast<int>(static_cast<unsigned char>(s.attrs[i]))
        << ((i + 1) % 80 == 0 ? "\n" : " ") << std::dec;
  }
}

// The viewer on one file, from one command wait to the next.
class Pager {
 public:
  // With `formatted` the bytes are formatted text as from another program,
  // however the file was opened.
  explicit Pager(const std::string& bytes, bool formatted = false) {
    if (formatted) {
      v.h.host.formatting = FormattingChoice::On;
      v.Remake();
    }
    v.h.dir.Write("A.TXT", bytes);
    v.p().program.fileSpec = "A.TXT";
    Run(OpenViewedFile(v.p()));
  }

  // Presses `key` at the command wait and runs to the next one.
  void Press(Key key) {
    v.h.keys.Press(key);
    Run(Step::CommandWait);
  }

  // Searches forward for `text` without regard to case.
  void Search(const std::string& text) {
    v.h.keys.Press(Key::Character('>'));
    for (const char c : text) v.h.keys.Press(Key::Character(c));
    v.h.keys.Press(keys::kEnter);
    v.h.keys.Press(Key::Character('N'));
    v.h.keys.Press(keys::kEnter);
    Run(Step::CommandWait);
  }

  Shown Now() {
    Shown s;
    s.page = v.p().view.pageIndex;
    s.start = PageStartOf(v.p(), s.page);
    for (int row = 2; row <= 24; ++row) {
      s.rows += v.h.Row(row) + "\n";
      for (int column = 1; column <= 80; ++column) {
        s.attrs += static_cast<char>(v.h.At(row, column).attr);
      }
    }
    s.rows += v.h.Row(25).substr(0, 14);
    return s;
  }

  bool AtEnd() {
    return test::Succeeded(v.p().files.AtEnd(v.p().view.fileNumber)) && v.p().view.rawLine.empty();
  }

 private:
  void Run(Step step) {
    do {
      step = RunStep(v.p(), step);
    } while (step != Step::CommandWait);
  }

  test::ViewerRun v;
};

// The UTF-8 files get characters of two, three and four bytes, and the
// invalid bytes such a file may hold: a lone continuation, an overlong
// form, a surrogate.
constexpr std::string_view kUtf8Pieces[] = {"é", "ü",    "─",        "┐",           "日",
                                            "😀", "\x80", "\xC0\xAF", "\xED\xA0\x80"};

// Generates lines of every shape the layout treats apart.
std::string Generate(unsigned seed, std::string_view ends, bool ctrlZ, bool utf8 = false) {
  std::mt19937 random(seed);
  auto below = [&random](unsigned n) { return static_cast<unsigned>(random() % n); };
  std::string text;
  for (int line = 0; line < 900; ++line) {
    const unsigned shape = below(10);
    const unsigned length = shape < 4   ? 78 + below(5)
                            : shape < 7 ? below(80)
                            : shape < 9 ? 83 + below(200)
                                        : 300 + below(1500);
    const bool tabbed = below(3) == 0;
    const bool letters = below(8) == 0;  // Such a line has no break character at all.
    for (unsigned i = 0; i < length; ++i) {
      const unsigned k = below(100);
      char c = static_cast<char>('a' + below(26));
      if (tabbed && k < 12) c = '\t';
      if (!letters && k >= 12 && k < 24) c = ' ';
      if (!letters && k == 24) c = static_cast<char>(1 + below(8));
      if (!letters && k == 25) c = '\f';
      if (!letters && k == 26) c = static_cast<char>(128 + below(128));
      if (utf8 && k >= 27 && k < 47) {
        // Most pieces are characters; some are bytes that are none.
        const unsigned piece = k < 45 ? below(6) : 6 + below(3);
        text += kUtf8Pieces[piece];
        continue;
      }
      text += c;
    }
    const char end = ends[below(static_cast<unsigned>(ends.size()))];
    if (end == 'r') text += '\r';
    if (end == 'n') text += '\n';
    if (end == 'b') text += "\r\n";
  }
  if (ctrlZ) text.insert(text.size() * 3 / 4, 1, '\x1a');
  return text;
}

// The text is as man, git and ls send it: overstrike, SGR colours that run on
// from line to line, sequences that are dropped, malformed ones whose ESC is
// a character, runs of sequences longer than a run may be, all of it standing
// between and around the characters of every shape of line. The word
// "NEEDLE", struck bold, stands once on a late page.
std::string GenerateFormatted(unsigned seed, bool utf8) {
  constexpr std::string_view kSequences[] = {
      "\x1b[m",
      "\x1b[0m",
      "\x1b[1m",
      "\x1b[31m",
      "\x1b[1;32m",
      "\x1b[38;5;208m",
      "\x1b[48;2;10;20;200m",
      "\x1b[7m",
      "\x1b[4m",
      "\x1b[22;24;27m",
      "\x1b[K",
      "\x1b(B",
      "\x1b]8;;http://x/y\x1b\\",
      "\x1b[3\t",
      "\x1b[38:5:21m",
      "\x1b[>4;2m",
      "\x1b",
      "\x1b[97;104m",
  };
  constexpr std::string_view kStruck[] = {"a\ba", "_\bb", "Z\bZ", "+\bo", "x\b_", "_\b_\b_"};
  std::mt19937 random(seed);
  auto below = [&random](unsigned n) { return static_cast<unsigned>(random() % n); };
  std::string text;
  for (int line = 0; line < 1400; ++line) {
    if (line == 1300) text += "N\bNE\bEE\bED\bDL\bLE\bE\n";
    const unsigned shape = below(10);
    const unsigned length = shape < 4   ? 78 + below(5)
                            : shape < 7 ? below(80)
                            : shape < 9 ? 83 + below(200)
                                        : 300 + below(900);
    const bool tabbed = below(3) == 0;
    for (unsigned i = 0; i < length; ++i) {
      const unsigned k = below(100);
      if (k < 6) {
        text += kSequences[below(std::size(kSequences))];
      } else if (k < 12) {
        text += kStruck[below(std::size(kStruck))];
      } else if (k < 14 && utf8) {
        text += below(2) == 0 ? "\xC3\xA9\b\xC3\xA9" : "_\b\xE2\x94\x80";
      } else if (k < 16 && utf8) {
        text += kUtf8Pieces[below(6)];
      } else if (k < 26) {
        text += ' ';
      } else if (tabbed && k < 32) {
        text += '\t';
      } else if (k == 32 && below(40) == 0) {
        // A run longer than a run may be, before a character or a line end.
        for (int n = 0; n < 300; ++n) text += "\x1b[1m";
      } else if (k == 33) {
        text += '\b';
      } else {
        text += static_cast<char>('a' + below(26));
      }
    }
    if (below(4) == 0) text += kSequences[below(std::size(kSequences))];
    text += below(5) == 0 ? "\r\n" : "\n";
  }
  return text;
}

struct File {
  const char* name;
  std::string bytes;
  bool formatted = false;
};

std::vector<File> Files() {
  std::string eightTabs;
  for (int i = 0; i < 92; ++i) eightTabs += "\t\t\t\t\t\t\t\tand a short text here\n";
  std::string columns;
  for (int line = 0; line < 60; ++line) {
    for (int i = 1; i <= 15; ++i) columns += (i > 1 ? "\tcol" : "col") + std::to_string(100 + i);
    columns += "\n";
  }
  // A tab in column 7 of 8 makes nine blanks: 73 bytes that take 81 columns.
  std::string nineBlanks;
  for (int i = 0; i < 60; ++i) nineBlanks += "seven s\t" + std::string(65, 'w') + "\n";
  std::string crLf79;
  for (int i = 0; i < 46; ++i) crLf79 += std::string(79, 'w') + "\r\n";
  std::string lf80;
  for (int i = 0; i < 46; ++i) lf80 += std::string(80, 'w') + "\n";
  std::string emoji81;
  for (int i = 0; i < 81; ++i) emoji81 += "\xF0\x9F\x98\x80";
  emoji81 += "\n";
  return {
      {"LF", Generate(1, "n", false)},
      {"CR LF", Generate(2, "b", false)},
      {"lone CR", Generate(3, "r", false)},
      {"mixed", Generate(4, "rnbb", false)},
      {"mixed, Ctrl+Z", Generate(5, "nb", true)},
      {"eight tabs and a short text", eightTabs},
      {"tab-separated columns", columns},
      {"a tab of nine blanks", nineBlanks},
      {"79 characters and CR LF", crLf79},
      {"80 characters and LF", lf80},
      {"UTF-8, LF", Generate(6, "n", false, true)},
      {"UTF-8, mixed, Ctrl+Z", Generate(7, "rnb", true, true)},
      // The mark is no character: the first line still fits its row.
      {"a byte-order mark before 80 characters", "\xEF\xBB\xBF" + lf80},
      {"a byte-order mark before 81 characters of four bytes", "\xEF\xBB\xBF" + emoji81 + lf80},
      {"formatted", GenerateFormatted(8, false), true},
      {"formatted UTF-8", GenerateFormatted(9, true), true},
  };
}

// Every page, paged forward from the first.
std::vector<Shown> PagedForward(Pager& pager) {
  std::vector<Shown> pages{pager.Now()};
  while (!pager.AtEnd()) {
    pager.Press(kPgDn);
    pages.push_back(pager.Now());
  }
  return pages;
}

// Goes from the page shown back to the first by PgUp, showing each again by
// S too.
void ExpectBackwardTheSame(Pager& pager, const std::vector<Shown>& forward) {
  for (std::int32_t page = pager.Now().page; page >= 0; --page) {
    SCOPED_TRACE("page " + std::to_string(page + 1));
    ASSERT_EQ(pager.Now(), forward[static_cast<std::size_t>(page)]);
    pager.Press(kShowAgain);
    ASSERT_EQ(pager.Now(), forward[static_cast<std::size_t>(page)]) << "after S";
    if (page > 0) pager.Press(kPgUp);
  }
}

TEST(SamePage, HoweverItIsReached) {
  for (const File& file : Files()) {
    SCOPED_TRACE(file.name);
    Pager paged(file.bytes, file.formatted);
    const std::vector<Shown> forward = PagedForward(paged);
    ASSERT_GT(forward.size(), 1u);
    ExpectBackwardTheSame(paged, forward);

    Pager scanned(file.bytes, file.formatted);
    scanned.Press(kCtrlPgDn);
    EXPECT_EQ(scanned.Now(), forward.back()) << "the last page after the scan";
    ExpectBackwardTheSame(scanned, forward);
  }
}

// With formatted text over more than one kept page, a digit and a search
// reach their pages from the table's kept starts and the styles kept with
// them.
TEST(SamePage, FormattedByADigitAndASearch) {
  for (const bool utf8 : {false, true}) {
    SCOPED_TRACE(utf8 ? "UTF-8" : "CP437");
    const std::string bytes = GenerateFormatted(10 + utf8, utf8);
    Pager paged(bytes, true);
    const std::vector<Shown> forward = PagedForward(paged);
    ASSERT_GT(forward.size(), 2u * kKeepEveryPage);

    Pager jumped(bytes, true);
    for (const char digit : {'9', '5', '7'}) {
      jumped.Press(Key::Character(digit));
      const Shown now = jumped.Now();
      EXPECT_EQ(now, forward[static_cast<std::size_t>(now.page)]) << "digit " << digit;
    }

    Pager searched(bytes, true);
    searched.Search("needle");
    // The page found writes its other lines plainly, control characters
    // and all: its start and its word are compared.
    const auto holder = std::find_if(forward.begin(), forward.end(), [](const Shown& page) {
      return page.rows.find("NEEDLE") != std::string::npos;
    });
    ASSERT_NE(holder, forward.end());
    const Shown found = searched.Now();
    EXPECT_GT(found.page, kKeepEveryPage);
    EXPECT_EQ(found.page, holder->page);
    EXPECT_EQ(found.start, holder->start);
    EXPECT_NE(found.rows.find("NEEDLE"), std::string::npos);
  }
}

}  // namespace
}  // namespace paglet
