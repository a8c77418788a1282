// A page is the same page however it is reached: paging forward, the
// end-of-file scan's table, PgUp, S. Generated files of many shapes are
// paged through every way, and each page's text, number and start compared.

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "program/step_loop.h"
#include "support/outcomes.h"
#include "viewer/navigation.h"
#include "viewer_run.h"

namespace paglet {
namespace {

const KeyCode kPgUp = ExtendedKey(scan::kPgUp);
const KeyCode kPgDn = ExtendedKey(scan::kPgDn);
const KeyCode kCtrlPgDn = ExtendedKey(scan::kCtrlPgDn);
const KeyCode kShowAgain(1, 'S');

struct Shown {
  std::int32_t page = 0;
  std::int64_t start = 0;
  std::string rows;  // rows 2-24 and the status line's page figure

  bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& s, std::ostream* os) {
  *os << "page " << s.page + 1 << " from byte " << s.start << ":\n" << s.rows;
}

// The viewer on one file, from one command wait to the next.
class Pager {
 public:
  explicit Pager(const std::string& bytes) {
    v.h.dir.Write("A.TXT", bytes);
    v.p().program.fileSpec = "A.TXT";
    Run(OpenViewedFile(v.p()));
  }

  // Presses `key` at the command wait and runs to the next one.
  void Press(const KeyCode& key) {
    v.h.keys.Press(key);
    Run(Step::CommandWait);
  }

  Shown Now() {
    Shown s;
    s.page = v.p().view.pageIndex;
    s.start = PageStartOf(v.p(), s.page);
    for (int row = 2; row <= 24; ++row) s.rows += v.h.Row(row) + "\n";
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

// Characters of two, three and four bytes for the UTF-8 files, and the
// invalid bytes such a file may hold: a lone continuation, an overlong
// form, a surrogate.
constexpr std::string_view kUtf8Pieces[] = {"é", "ü",    "─",        "┐",           "日",
                                            "😀", "\x80", "\xC0\xAF", "\xED\xA0\x80"};

// Lines of every shape the layout treats apart.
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
    const bool letters = below(8) == 0;  // no break character at all
    for (unsigned i = 0; i < length; ++i) {
      const unsigned k = below(100);
      char c = static_cast<char>('a' + below(26));
      if (tabbed && k < 12) c = '\t';
      if (!letters && k >= 12 && k < 24) c = ' ';
      if (!letters && k == 24) c = static_cast<char>(1 + below(8));
      if (!letters && k == 25) c = '\f';
      if (!letters && k == 26) c = static_cast<char>(128 + below(128));
      if (utf8 && k >= 27 && k < 47) {
        // Mostly characters, sometimes bytes that are none.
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

struct File {
  const char* name;
  std::string bytes;
};

std::vector<File> Files() {
  std::string eightTabs;
  for (int i = 0; i < 92; ++i) eightTabs += "\t\t\t\t\t\t\t\tand a short text here\n";
  std::string columns;
  for (int line = 0; line < 60; ++line) {
    for (int i = 1; i <= 15; ++i) columns += (i > 1 ? "\tcol" : "col") + std::to_string(100 + i);
    columns += "\n";
  }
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
      {"79 characters and CR LF", crLf79},
      {"80 characters and LF", lf80},
      {"UTF-8, LF", Generate(6, "n", false, true)},
      {"UTF-8, mixed, Ctrl+Z", Generate(7, "rnb", true, true)},
      // The mark is no character: the first line still fits its row.
      {"a byte-order mark before 80 characters", "\xEF\xBB\xBF" + lf80},
      {"a byte-order mark before 81 characters of four bytes", "\xEF\xBB\xBF" + emoji81 + lf80},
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

// From the page shown back to the first by PgUp, each shown again by S too.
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
    Pager paged(file.bytes);
    const std::vector<Shown> forward = PagedForward(paged);
    ASSERT_GT(forward.size(), 1u);
    ExpectBackwardTheSame(paged, forward);

    Pager scanned(file.bytes);
    scanned.Press(kCtrlPgDn);
    EXPECT_EQ(scanned.Now(), forward.back()) << "the last page after the scan";
    ExpectBackwardTheSame(scanned, forward);
  }
}

}  // namespace
}  // namespace paglet
