// A file that shrinks while it is viewed: the viewer shows what the file
// holds now, never the old text it read ahead, and the end-of-file scan's
// page table holds only the pages the file still has.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/harness.h"
#include "viewer_screen.h"

namespace paglet {
namespace {

using test::Lines;
using test::Padded;

const KeyCode kPgDn = ExtendedKey(scan::kPgDn);
const KeyCode kCtrlPgDn = ExtendedKey(scan::kCtrlPgDn);
const std::string kMark = "\xFE";
const std::string kPromptAgain = "Enter pathname of file to print: A.TXT";

// One step of the script: a key at a wait, or the file cut to its first
// `lines` lines at the first poll after the step before.
struct Act {
  KeyCode key;
  int cutTo = -1;
};

Act Press(KeyCode key) { return {std::move(key)}; }
Act CutTo(int lines) { return {{}, lines}; }

TEST(ShrinkingFile, TheViewerShowsWhatTheFileHoldsNow) {
  struct Case {
    const char* name;
    std::vector<Act> script;
    std::string firstRow;  // row 2, or the prompt's row 1 once the file is left
    std::string message;   // of the page end, when one is shown
    std::int32_t lastKnownPage = 0;
  };
  const Case cases[] = {
      {"emptied, then PgDn: its end, so the file is left", {CutTo(0), Press(kPgDn)}, kPromptAgain},
      {"emptied, then Ctrl+PgDn: an empty last page",
       {CutTo(0), Press(kCtrlPgDn)},
       "",
       "<End of File>"},
      {"cut to 30 lines, then Ctrl+PgDn: the second page ends with them",
       {CutTo(30), Press(kCtrlPgDn)},
       "line 24" + kMark,
       "<End of File>",
       1},
      {"emptied during the scan of Ctrl+PgDn", {Press(kCtrlPgDn), CutTo(0)}, "", "<End of File>"},
      {"cut to 30 lines during the scan",
       {Press(kCtrlPgDn), CutTo(30)},
       "line 24" + kMark,
       "<End of File>",
       1},
      {"paged to page 4, cut to 10 lines, then Ctrl+PgDn: the table is cut back",
       {Press(kPgDn), Press(kPgDn), Press(kPgDn), CutTo(10), Press(kCtrlPgDn)},
       "line 1" + kMark,
       "<End of File>"},
  };
  const std::string text = Lines(200);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::Harness h;
    h.dir.Write("A.TXT", text);
    const std::filesystem::path file = h.dir.path() / "A.TXT";
    for (const Act& act : c.script) {
      if (act.cutTo < 0) {
        h.keys.Press(act.key);
        continue;
      }
      const std::size_t size = Lines(act.cutTo).size();
      h.keys.Then([file, size] { std::filesystem::resize_file(file, size); });
    }
    h.Run("A.TXT");
    if (c.message.empty()) {
      EXPECT_EQ(h.RowTrimmed(1), c.firstRow);
      continue;
    }
    EXPECT_EQ(h.RowTrimmed(2), c.firstRow);
    EXPECT_EQ(h.Row(25).substr(64), Padded(c.message));
    EXPECT_EQ(h.paglet->pages.lastKnownPage, c.lastKnownPage);
    EXPECT_EQ(h.paglet->view.pageIndex, c.lastKnownPage);
  }
}

// The host's memory file opens as an ordinary file but fails every read.
TEST(FailingRead, IsReportedByTheTrap) {
  test::Harness h;
  h.Run("C:\\proc\\self\\mem");
  EXPECT_EQ(h.RowTrimmed(2), "Disk Error  72");
  EXPECT_EQ(h.RowTrimmed(12), " <Press a key>");
}

}  // namespace
}  // namespace paglet
