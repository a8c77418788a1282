// The help document as the viewer shows it: every page of it fills the
// screen exactly, so that each topic starts at the top of a page.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pc/keys.h"
#include "support/harness.h"

namespace paglet {
namespace {

using test::Harness;

std::vector<std::string> DocumentLines() {
  std::ifstream in(PAGLET_SOURCE_DIR "/doc/paglet.doc", std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// A shown row without its end mark and trailing blanks.
std::string Shown(const Harness& h, int row) {
  std::string text = h.Row(row);
  const std::size_t mark = text.find('\xFE');
  if (mark != std::string::npos) text.erase(mark);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

TEST(HelpDocumentTest, EveryPageIsShownWholeFromItsTopLine) {
  const std::vector<std::string> lines = DocumentLines();
  ASSERT_FALSE(lines.empty());
  const int pages = static_cast<int>((lines.size() + kPageLines - 1) / kPageLines);
  for (int page = 0; page < pages; ++page) {
    Harness h;
    h.host.dataDir = PAGLET_SOURCE_DIR "/doc";
    h.dir.Write("A.TXT", "a\n");
    for (int k = 0; k < page; ++k) h.keys.Press(ExtendedKey(scan::kPgDn));
    h.Run("-h A.TXT");
    for (int row = 0; row < kPageLines; ++row) {
      const std::size_t index = static_cast<std::size_t>(page * kPageLines + row);
      const std::string expected = index < lines.size() ? lines[index] : "";
      EXPECT_EQ(Shown(h, row + 2), expected) << "page " << page + 1 << ", row " << row + 2;
    }
  }
}

}  // namespace
}  // namespace paglet
