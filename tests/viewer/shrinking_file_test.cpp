// A file that shrinks while it is viewed: the viewer shows what the file
// holds now, never the old text it read ahead, and the end-of-file scan's
// page table holds only the pages the file still has.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/harness.h"
#include "support/keys.h"
#include "viewer_screen.h"

namespace paglet {
namespace {

using namespace test::keys;

using test::Lines;
using test::Padded;

const std::string kMark = "\xFE";
const std::string kPromptAgain = "Enter pathname of file to print: A.TXT";

// One step of the script: a key at a wait, or the file cut to its first
// `lines` lines at the first poll after the step before.
struct Act {
  Key key;
  int cutTo = -1;
};

Act Press(Key key) { return {std::move(key)}; }
Act CutTo(int lines) { return {{}, lines}; }

TEST(ShrinkingFile, TheViewerShowsWhatTheFileHoldsNow) {
  struct Case {
    const char* name;
    std::vector<Act> script;
    std::string firstRow;  // Row 2, or the prompt's row 1 once the file is left.
    std::string message;   // The page end's message, when one is shown.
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

// A file written anew in place (shorter, then growing again) or replaced
// under its name after its pages were found: the table is not used past
// what the file still holds. A page shown that still has text keeps its
// place and the scan goes on from it; one past the new end, or another
// file, shows page 1 again.
TEST(ShrinkingFile, APageTableMadeBeforeTheFileShrankOrWasReplacedIsNotUsed) {
  const Key kPgUp = keys::kPgUp;
  enum class Change { Key, Rewrite, Replace };
  struct Turn {
    Change change = Change::Key;
    Key key;
  };
  const auto press = [](Key key) { return Turn{Change::Key, std::move(key)}; };
  // Up moves the review cursor only: the change comes once the page shown
  // waits, not during the scan before it.
  const Turn up = press(keys::kUp);
  const Turn rewrite{Change::Rewrite, {}};  // The file becomes its first 60 lines, in place.
  const Turn replace{Change::Replace, {}};  // A file of 30 other lines is renamed over it.
  const struct {
    const char* name;
    std::vector<Turn> script;
    std::string firstRow;
    std::string message;
    std::int32_t pageIndex;
    std::int32_t lastKnownPage;
  } cases[] = {
      {"the last page lies past the new end: page 1",
       {press(kCtrlPgDn), up, rewrite, press(kCtrlPgDn)},
       "line 1" + kMark,
       "<More>",
       0,
       0},
      {"then Ctrl+PgDn again: the new last page",
       {press(kCtrlPgDn), up, rewrite, press(kCtrlPgDn), press(kCtrlPgDn)},
       "line 47" + kMark,
       "<End of File>",
       2,
       2},
      {"page 2 still has text: the scan goes on from it",
       {press(kCtrlPgDn), press(Key::Character('2')), up, rewrite, press(kCtrlPgDn)},
       "line 47" + kMark,
       "<End of File>",
       2,
       2},
      {"a digit counts the pages the file has now",
       {press(kCtrlPgDn), press(Key::Character('2')), up, rewrite, press(Key::Character('9'))},
       "line 24" + kMark,
       "<More>",
       1,
       2},
      {"another file under the name, PgUp: it, from page 1",
       {press(kCtrlPgDn), up, replace, press(kPgUp)},
       "other 1" + kMark,
       "<More>",
       0,
       0},
      {"another file under the name, Ctrl+PgDn: it, from page 1",
       {press(kCtrlPgDn), up, replace, press(kCtrlPgDn)},
       "other 1" + kMark,
       "<More>",
       0,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::Harness h;
    h.dir.Write("A.TXT", Lines(200));
    const test::TempDir& dir = h.dir;
    for (const Turn& turn : c.script) {
      switch (turn.change) {
        case Change::Key: h.keys.Press(turn.key); break;
        case Change::Rewrite: h.keys.Then([&dir] { dir.Write("A.TXT", Lines(60)); }); break;
        case Change::Replace:
          h.keys.Then([&dir] {
            std::string other;
            for (int i = 1; i <= 30; ++i) other += "other " + std::to_string(i) + "\n";
            dir.Write("NEW.TXT", other);
            std::filesystem::rename(dir.path() / "NEW.TXT", dir.path() / "A.TXT");
          });
          break;
      }
    }
    h.Run("A.TXT");
    EXPECT_EQ(h.RowTrimmed(2), c.firstRow);
    EXPECT_EQ(h.Row(25).substr(64), Padded(c.message));
    EXPECT_EQ(h.paglet->view.pageIndex, c.pageIndex);
    EXPECT_EQ(h.paglet->pages.lastKnownPage, c.lastKnownPage);
  }
}

// "Len:" on row 1 shows the length of the document at every page end, not
// only as it opened.
TEST(ShrinkingFile, TheLengthFieldFollowsTheLengthAtEveryPageEnd) {
  const std::string before = Lines(3000);
  const struct {
    const char* name;
    bool fifo;
    std::string after;  // The whole file, or what arrives after `before`.
    std::string field;  // Columns 70-80 of row 1 show it.
  } cases[] = {
      {"a file that shrank", false, Lines(100), "Len: 0K    "},
      {"a file that grew past 1000K", false, Lines(200000), std::string(11, ' ')},
      {"input that keeps arriving", true, Lines(5000), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::Harness h;
    int writer = -1;
    if (c.fifo) {
      ASSERT_EQ(mkfifo((h.dir.path() / "A.TXT").c_str(), 0600), 0);
      writer = open((h.dir.path() / "A.TXT").c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
      ASSERT_GE(writer, 0);
      ASSERT_EQ(write(writer, before.data(), before.size()), static_cast<ssize_t>(before.size()));
    } else {
      h.dir.Write("A.TXT", before);
    }
    h.keys.Press(keys::kUp);
    const test::TempDir& dir = h.dir;
    h.keys.Then([&] {
      if (c.fifo) {
        ASSERT_EQ(write(writer, c.after.data(), c.after.size()),
                  static_cast<ssize_t>(c.after.size()));
      } else {
        dir.Write("A.TXT", c.after);
      }
    });
    h.keys.Press(kPgDn);
    h.Run("A.TXT");
    if (writer >= 0) close(writer);
    const std::int64_t arrived = static_cast<std::int64_t>((before + c.after).size()) / 1024;
    const std::string field = c.fifo ? "Len: " + std::to_string(arrived) + "K   " : c.field;
    EXPECT_EQ(h.Row(1).substr(69), field);
    EXPECT_EQ(h.Row(25).substr(0, 8), " Page: 2");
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
