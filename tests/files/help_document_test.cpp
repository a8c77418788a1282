// The help document as the viewer shows it: every page of it fills the
// screen exactly, so that each topic starts at the top of a page.

#include <gtest/gtest.h>

#include <filesystem>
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
    for (int k = 0; k < page; ++k) h.keys.Press(keys::kPgDn);
    h.Run("-h A.TXT");
    for (int row = 0; row < kPageLines; ++row) {
      const std::size_t index = static_cast<std::size_t>(page * kPageLines + row);
      const std::string expected = index < lines.size() ? lines[index] : "";
      EXPECT_EQ(Shown(h, row + 2), expected) << "page " << page + 1 << ", row " << row + 2;
    }
  }
}

// A topic's heading, a line of capitals, is the top line of its page: a
// line added to a page above pushes every later topic down its screen.
TEST(HelpDocumentTest, EveryTopicBeginsAPage) {
  const std::vector<std::string> lines = DocumentLines();
  int headings = 0;
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const std::string& line = lines[index];
    const bool heading =
        line.size() > 4 && line.starts_with("  ") && line[2] != ' ' &&
        line.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ ,-", 2) == std::string::npos;
    if (!heading) continue;
    ++headings;
    EXPECT_EQ(index % kPageLines, 0u) << line << " is row " << index % kPageLines + 2;
  }
  EXPECT_GE(headings, 12);
}

// Where H finds the help document: in the current folder whatever the case
// of its name, else in the data folder, even one whose host name CP437
// cannot hold.
TEST(HelpDocumentTest, TheCurrentFolderComesFirstInAnyCaseThenTheDataFolder) {
  const struct {
    const char* here;        // A file in the current folder, or nullptr.
    const char* folderHere;  // A folder in the current folder, or nullptr.
    const char* dataFolder;  // It is below the test folder and holds paglet.doc.
    const char* shown;       // Row 2 shows this after H.
  } cases[] = {
      {"paglet.doc", nullptr, "data", "HERE"},
      {"PAGLET.DOC", nullptr, "data", "HERE"},
      {"Paglet.Doc", nullptr, "data", "HERE"},
      {nullptr, nullptr, "data", "INSTALLED"},
      {nullptr, "PAGLET.DOC", "data", "INSTALLED"},
      {nullptr, nullptr, "d\xc3\xa4t\xe2\x9c\x93", "INSTALLED"},
  };
  for (const auto& c : cases) {
    Harness h;
    h.dir.Write("A.TXT", "a\n");
    if (c.here) h.dir.Write(c.here, "HERE\n");
    if (c.folderHere) std::filesystem::create_directory(h.dir.path() / c.folderHere);
    const std::filesystem::path data = h.dir.path() / "sub" / c.dataFolder;
    std::filesystem::create_directories(data);
    std::ofstream(data / "paglet.doc") << "INSTALLED\n";
    h.host.dataDir = data.string();
    h.Run("-h A.TXT");
    EXPECT_EQ(Shown(h, 2), c.shown) << (c.here ? c.here : c.dataFolder);
  }
}

}  // namespace
}  // namespace paglet
