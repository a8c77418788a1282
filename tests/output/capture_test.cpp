#include "output/capture.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/harness.h"
#include "support/keys.h"

namespace paglet {
namespace {

using namespace test::keys;

const std::string kMark = "\xFE";

std::string Lines(int n) {
  std::string text;
  for (int i = 1; i <= n; ++i) text += "line " + std::to_string(i) + "\n";
  return text;
}

// The block of the last two rows is "line 22" and "line 23" as records.
const std::string kTwoRecords = "line 22" + kMark + "\r\nline 23" + kMark + "\r\n";

struct Capture : ::testing::Test {
  void SetUp() override { h.host.lpt1 = (h.dir.path() / "printer.out").string(); }
  // Views SUB\A.TXT (30 lines) and presses `keys`, one at each wait.
  void View(const std::vector<Key>& keys, const std::string& options = "") {
    h.dir.Write("SUB/A.TXT", Lines(30));
    Press(keys);
    h.Run(options + "SUB\\A.TXT");
  }
  void Press(const std::vector<Key>& keys) {
    for (const Key k : keys) h.keys.Press(k);
  }
  void Type(const std::string& text) { h.keys.Type(text); }
  std::vector<int> RowsIn(std::uint8_t attr) const {
    std::vector<int> rows;
    for (int row = 2; row <= 24; ++row) {
      if (h.At(row, 1).attr == attr) rows.push_back(row);
    }
    return rows;
  }
  std::string Message() const { return h.Row(25).substr(64); }
  test::Harness h;
};

// The script ends while marking: the screen shows the block.
TEST_F(Capture, TheBlockGrowsFromTheCursorRowAndOnlyGrows) {
  const std::vector<Key> toRow11(13, kUp);  // They move the review cursor up from row 24.
  const struct {
    const char* name;
    std::vector<Key> before;
    std::vector<Key> marking;
    std::vector<int> rows;
    int cursorRow;  // It is a screen row.
  } cases[] = {
      {"the starting row alone", {}, {}, {24}, 24},
      {"up twice then down", toRow11, {kUp, kUp, kDown}, {9, 10, 11}, 10},
      {"back down past the block", toRow11, {kUp, kDown, kDown}, {10, 11, 12}, 12},
      {"up on row 2 does nothing", {keys::kHome}, {kUp}, {2}, 2},
      {"down on row 24 does nothing", {}, {kDown}, {24}, 24},
      {"home marks up to the top", toRow11, {kHome}, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 10},
      {"home then end: the whole page", toRow11, {kHome, kEnd}, {}, 24},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::Harness run;
    run.dir.Write("A.TXT", Lines(30));
    for (const Key k : c.before) run.keys.Press(k);
    run.keys.Press(Char('c'));
    for (const Key k : c.marking) run.keys.Press(k);
    run.Run("A.TXT");
    std::vector<int> marked;
    for (int row = 2; row <= 24; ++row) {
      if (run.At(row, 1).attr == 0x50) marked.push_back(row);
    }
    std::vector<int> expected = c.rows;
    if (expected.empty()) {
      for (int row = 2; row <= 24; ++row) expected.push_back(row);
    }
    EXPECT_EQ(marked, expected);
    EXPECT_EQ(run.pc.video.pages[0].cursor.row, c.cursorRow - 1);
    EXPECT_EQ(run.pc.video.cursorShape, 0x0407) << "the half block while marking";
    EXPECT_EQ(run.Row(25).substr(64), "Capture: ON     ");
    EXPECT_EQ(run.RowTrimmed(c.rows.empty() ? 2 : c.rows.front()).substr(0, 5), "line ");
  }
}

TEST_F(Capture, EscapeAtOnceMarksAndUnmarksTheRowAndWritesNothing) {
  View({Char('C'), kEscape});
  EXPECT_EQ(RowsIn(0x50), std::vector<int>{});
  EXPECT_EQ(h.At(24, 1).attr, 0x05);
  EXPECT_EQ(h.RowTrimmed(24), "line 23" + kMark);
  EXPECT_EQ(Message(), "Capture: OFF    ");
  EXPECT_EQ(h.Row(25).substr(39, 12), "File: A.TXT ") << "the name one column left";
  EXPECT_EQ(h.pc.video.pages[0].cursor, (BiosPos{0, 23}));
  EXPECT_FALSE(std::filesystem::exists(h.dir.path() / "SUB" / "PAGLET.CAP"));
  EXPECT_NE(h.bios.Text(0).find("line 23" + kMark), std::string::npos) << "it was marked";
}

TEST_F(Capture, TheMarkingAndUnmarkingColoursFollowTheDisplay) {
  const struct {
    const char* name;
    int mode;
    const char* options;
    std::uint8_t marked;
    std::uint8_t unmarked;
  } cases[] = {
      {"colour", kColourTextMode, "", 0x50, 0x05},
      {"forced monochrome", kColourTextMode, "-W ", 0x70, 0x07},
      {"monochrome", kMonochromeTextMode, "", 0x0F, 0x07},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool finished : {false, true}) {
      test::Harness run;
      run.pc.video.mode = static_cast<std::uint8_t>(c.mode);
      run.dir.Write("A.TXT", Lines(30));
      run.keys.Press(Char('C'));
      run.keys.Press(kUp);
      if (finished) run.keys.Press(kEscape);
      run.Run(std::string(c.options) + "A.TXT");
      EXPECT_EQ(run.At(23, 1).attr, finished ? c.unmarked : c.marked);
      EXPECT_EQ(run.At(24, 7).attr, finished ? c.unmarked : c.marked);
      EXPECT_EQ(run.At(24, 9).attr, 0x07) << "beyond the text nothing changes";
    }
  }
}

TEST_F(Capture, SavingCreatesAppendsOrOverwrites) {
  const std::string before = "old\r\n";
  const struct {
    const char* name;
    bool exists;
    std::vector<Key> keys;  // They follow C and Up.
    std::string typed;      // It goes into the name field, then Enter.
    std::vector<Key> after;
    std::string file;
  } cases[] = {
      {"a new file", false, {Char('s')}, "", {}, kTwoRecords},
      {"Enter on the A appends", true, {Char('S')}, "", {kEnter}, before + " \r\n" + kTwoRecords},
      {"O overwrites", true, {Char('S')}, "", {Char('o')}, kTwoRecords},
      {"P at the question appends",
       true,
       {Char('S')},
       "",
       {Char('P')},
       before + " \r\n" + kTwoRecords},
      {"asked: S saves", false, {Char('x'), Char('s')}, "", {}, kTwoRecords},
      {"the ask's own answer in small letters",
       false,
       {keys::kPgUp, Char('s')},
       "",
       {},
       kTwoRecords},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::Harness run;
    run.host.lpt1 = (run.dir.path() / "printer.out").string();
    run.dir.Write("SUB/A.TXT", Lines(30));
    if (c.exists) run.dir.Write("SUB/PAGLET.CAP", before);
    run.keys.Press(Char('C'));
    run.keys.Press(kUp);
    for (const Key k : c.keys) run.keys.Press(k);
    run.keys.Type(c.typed);
    run.keys.Press(kEnter);
    for (const Key k : c.after) run.keys.Press(k);
    run.Run("SUB\\A.TXT");
    EXPECT_EQ(run.dir.Read("SUB/PAGLET.CAP"), c.file);
    EXPECT_FALSE(std::filesystem::exists(run.dir.path() / "PAGLET.CAP"));
    EXPECT_FALSE(std::filesystem::exists(run.dir.path() / "printer.out")) << "a save never prints";
    EXPECT_EQ(run.dir.Read("SUB/A.TXT"), Lines(30));
    EXPECT_EQ(run.Row(25).substr(64), "Capture: OFF    ");
    EXPECT_EQ(run.At(23, 1).attr, 0x05);
  }
}

// An O typed with the keys before it, before "Append or Overwrite?" shows,
// is no answer to it: only a key pressed at the question overwrites.
TEST_F(Capture, AKeyTypedBeforeTheAppendQuestionNeverAnswersIt) {
  const std::string before = "old\r\n";
  const struct {
    const char* name;
    std::vector<Key> pressedAfter;
    std::string file;
  } cases[] = {
      {"typed ahead", {}, before},
      {"then O at the question", {Char('o')}, kTwoRecords},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::Harness run;
    run.dir.Write("SUB/A.TXT", Lines(30));
    run.dir.Write("SUB/PAGLET.CAP", before);
    run.keys.Press(Char('C'));
    for (const Key k : {kUp, Char('s'), kEnter, Char('o')}) run.keys.TypeAhead(k);
    for (const Key k : c.pressedAfter) run.keys.Press(k);
    run.Run("SUB\\A.TXT");
    EXPECT_EQ(run.dir.Read("SUB/PAGLET.CAP"), c.file);
  }
}

TEST_F(Capture, PrintingSendsTheBlockAndAFormFeed) {
  for (const bool asked : {false, true}) {
    SCOPED_TRACE(asked ? "asked" : "P while marking");
    test::Harness run;
    run.host.lpt1 = (run.dir.path() / "printer.out").string();
    run.dir.Write("A.TXT", Lines(30));
    run.keys.Press(Char('C'));
    run.keys.Press(kUp);
    if (asked) run.keys.Press(Char('?'));
    run.keys.Press(Char('p'));
    run.Run("A.TXT");
    EXPECT_EQ(run.dir.Read("printer.out"), kTwoRecords + "\f\r\n");
  }
}

TEST_F(Capture, AnyOtherAnswerAbandonsIt) {
  View({Char('C'), kUp, Char('x'), Char('q')});
  EXPECT_EQ(Message(), "Capture: OFF    ");
  EXPECT_FALSE(std::filesystem::exists(h.dir.path() / "SUB" / "PAGLET.CAP"));
  EXPECT_EQ(h.At(23, 1).attr, 0x05);
}

TEST_F(Capture, TheViewedFilesNameOrAWildcardAsksForTheNameAgain) {
  h.dir.Write("A.TXT", Lines(30));
  Press({Char('C'), Char('S')});
  Type("A.TXT");
  Press({kEnter});
  Type("*.CAP");
  Press({kEnter});
  Type("OUT.TXT");
  Press({kEnter});
  h.Run("A.TXT");
  EXPECT_EQ(h.dir.Read("A.TXT"), Lines(30));
  EXPECT_FALSE(std::filesystem::exists(h.dir.path() / "PAGLET.CAP"));
  EXPECT_EQ(h.dir.Read("OUT.TXT"), "line 23" + kMark + "\r\n");
}

// Any other name of the viewed file asks again too, also while help is
// shown and the file is not open; it stays whole.
TEST_F(Capture, TheViewedFileUnderAnotherNameIsNeverEmptied) {
  const struct {
    const char* name;
    const char* file;
    const char* fileSpec;
    std::string typed;
    bool inHelp;
  } cases[] = {
      {"lower case", "SUB/A.TXT", "SUB\\A.TXT", "a.txt", false},
      {"dot and backslash", "A.TXT", "A.TXT", ".\\A.TXT", false},
      {"its short alias", "longname.text", "longname.text", "LONGNA~1.TEX", false},
      {"lower case while help is shown", "A.TXT", "A.TXT", "a.txt", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::Harness run;
    run.dir.Write(c.file, Lines(30));
    run.dir.Write("paglet.doc", "help text\n");
    if (c.inHelp) run.keys.Press(Char('H'));
    run.keys.Press(Char('C'));
    run.keys.Press(Char('S'));
    run.keys.Type(c.typed);
    run.keys.Press(kEnter);
    run.keys.Press(kEnter);  // This takes the name offered again, PAGLET.CAP.
    run.Run(c.fileSpec);
    EXPECT_EQ(run.dir.Read(c.file), Lines(30));
    const std::string folder = std::string(c.file).starts_with("SUB/") ? "SUB/" : "";
    EXPECT_EQ(run.dir.Read(folder + "PAGLET.CAP").substr(0, 5), c.inHelp ? "help " : "line ");
    EXPECT_EQ(run.Row(25).substr(64), "Capture: OFF    ");
  }
}

// Only a bare name goes into the viewed file's folder; a name with its own
// drive or root is saved where it says, and one with a folder of its own
// is still put below the viewed file's.
TEST_F(Capture, OnlyABareNameGetsTheViewedFilesFolderInFront) {
  const struct {
    const char* name;
    std::string typed;
    std::string written;  // It is below the test's folder; empty when nothing is written.
  } cases[] = {
      {"bare", "B.CAP", "SUB/B.CAP"},
      {"a drive", "D:\\X.CAP", "OTHER/X.CAP"},
      {"the drive's root alone", "D:X.CAP", "OTHER/X.CAP"},
      {"from the root", "", "R.CAP"},
      {"a folder of its own", "OTHER\\X.CAP", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::Harness run;
    std::filesystem::create_directories(run.dir.path() / "OTHER");
    run.dir.Write("SUB/A.TXT", Lines(30));
    run.host.drives[3] = (run.dir.path() / "OTHER").string();  // This is drive D:.
    run.keys.Press(Char('C'));
    run.keys.Press(Char('S'));
    // The field holds 28 characters: the test's folder from the root fits
    // where TMPDIR is short.
    const std::string typed = c.typed.empty() ? run.dir.DosPath() + "R.CAP" : c.typed;
    if (typed.size() > 28) continue;
    run.keys.Type(typed);
    run.keys.Press(kEnter);
    run.Run("SUB\\A.TXT");
    if (c.written.empty()) {
      EXPECT_EQ(run.RowTrimmed(2), "Disk Error  76") << "SUB\\OTHER\\X.CAP: no such path";
      EXPECT_FALSE(std::filesystem::exists(run.dir.path() / "OTHER" / "X.CAP"));
    } else {
      EXPECT_EQ(run.dir.Read(c.written), "line 23" + kMark + "\r\n");
      EXPECT_EQ(run.Row(25).substr(64), "Capture: OFF    ");
    }
    EXPECT_FALSE(std::filesystem::exists(run.dir.path() / "SUB" / "PAGLET.CAP"));
    EXPECT_EQ(run.dir.Read("SUB/A.TXT"), Lines(30));
  }
}

// In a folder that others may write to, PAGLET.CAP may be a link or a file
// another user put there: a save never follows the link and never writes
// into their file. Elsewhere a link is followed.
TEST_F(Capture, InASharedFolderNoLinkIsFollowedAndNoOtherUsersFileWritten) {
  constexpr uid_t kOtherUser = 65534;
  enum class Planted { OthersLink, DanglingLink, OwnLink, OthersFile };
  const std::string victim = "victim\n";
  const struct {
    const char* name;
    std::filesystem::perms folder;
    Planted planted;
    Key answer;  // to "Append or Overwrite?"
    bool refused;
  } cases[] = {
      {"another user's link, appended", std::filesystem::perms(01777), Planted::OthersLink, kEnter,
       true},
      {"another user's link, overwritten", std::filesystem::perms(01777), Planted::OthersLink,
       Char('O'), true},
      {"a link to nothing yet", std::filesystem::perms(01777), Planted::DanglingLink, Char('O'),
       true},
      {"our own link", std::filesystem::perms(01777), Planted::OwnLink, kEnter, true},
      {"another user's file", std::filesystem::perms(01777), Planted::OthersFile, Char('O'), true},
      {"sticky alone", std::filesystem::perms(01755), Planted::OthersLink, kEnter, true},
      {"world-writable alone", std::filesystem::perms(0777), Planted::OthersLink, kEnter, true},
      {"a private folder follows the link", std::filesystem::perms(0755), Planted::OthersLink,
       kEnter, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::Harness run;
    run.dir.Write("SHARED/A.TXT", Lines(30));
    run.dir.Write("victim.txt", victim);
    const std::filesystem::path shared = run.dir.path() / "SHARED";
    const std::filesystem::path planted = shared / "PAGLET.CAP";
    const std::filesystem::path target =
        run.dir.path() / (c.planted == Planted::DanglingLink ? "new.txt" : "victim.txt");
    if (c.planted == Planted::OthersFile) {
      run.dir.Write("SHARED/PAGLET.CAP", victim);
    } else {
      std::filesystem::create_symlink(target, planted);
    }
    if (c.planted != Planted::OwnLink && lchown(planted.c_str(), kOtherUser, kOtherUser) != 0) {
      GTEST_SKIP() << "planting another user's file takes root";
    }
    std::filesystem::permissions(shared, c.folder);
    run.keys.Press(Char('C'));
    run.keys.Press(Char('S'));
    run.keys.Press(kEnter);  // This takes PAGLET.CAP.
    run.keys.Press(c.answer);
    run.Run("SHARED\\A.TXT");
    if (c.refused) {
      EXPECT_EQ(run.RowTrimmed(2), "Disk Error  70");
      EXPECT_EQ(run.dir.Read("victim.txt"), victim);
      EXPECT_FALSE(std::filesystem::exists(run.dir.path() / "new.txt"));
    } else {
      EXPECT_EQ(run.dir.Read("victim.txt"), victim + " \r\nline 23" + kMark + "\r\n");
    }
    EXPECT_EQ(std::filesystem::is_symlink(planted), c.planted != Planted::OthersFile);
    if (c.planted == Planted::OthersFile) {
      EXPECT_EQ(run.dir.Read("SHARED/PAGLET.CAP"), victim);
    }
    EXPECT_EQ(run.dir.Read("SHARED/A.TXT"), Lines(30));
  }
}

// The existence probe ends with the save that asked it, whatever the rename
// raised: a missing file named at the prompt afterwards is not kept by it.
TEST_F(Capture, AFailedSaveLeavesNoProbeBehind) {
  h.dir.Write("A.TXT", Lines(30));
  Press({Char('C'), Char('S')});
  Type("NOSUCH\\X.CAP");  // This fails with Disk Error 76.
  Press({kEnter, Char('x')});
  Type("MISSING.TXT");
  Press({kEnter});
  h.Run("A.TXT");
  EXPECT_EQ(h.RowTrimmed(2), "Can't find MISSING.TXT.");
  EXPECT_TRUE(h.paglet->trap.frames.empty());
}

TEST_F(Capture, AFullDiskIsReportedAndTheViewedFileIsUntouched) {
  h.dir.Write("A.TXT", Lines(30));
  Press({Char('C'), Char('S'), kEnter});
  rlimit previous{};
  getrlimit(RLIMIT_FSIZE, &previous);
  rlimit small = previous;
  small.rlim_cur = 4;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  h.Run("A.TXT");
  setrlimit(RLIMIT_FSIZE, &previous);
  EXPECT_EQ(h.RowTrimmed(2), "Disk Error  61");
  EXPECT_EQ(h.dir.Read("A.TXT"), Lines(30));
}

// A last page shorter than the screen leaves no lines of the page before
// behind for capture.
TEST_F(Capture, RowsThePageDidNotWriteHoldNothing) {
  h.dir.Write("A.TXT", Lines(30));
  Press({keys::kPgDn, Char('C'), kHome, kEnd, Char('S'), kEnter});
  h.Run("A.TXT");
  std::string expected;
  for (int i = 24; i <= 30; ++i) expected += "line " + std::to_string(i) + kMark + "\r\n";
  for (int row = 9; row <= 24; ++row) expected += "\r\n";
  EXPECT_EQ(h.dir.Read("PAGLET.CAP"), expected);
  EXPECT_EQ(h.RowTrimmed(10), "");
}

// A capture is written as the viewed file holds its text: the rows of a
// UTF-8 file go back to the same UTF-8 (the end-of-line mark as its
// character too), a CP437 file's bytes stay exactly its bytes.
TEST_F(Capture, SavedAndPrintedRowsAreInTheViewedFilesEncoding) {
  const std::string utf8Mark = "\xE2\x96\xA0";
  const struct {
    const char* name;
    std::string line22;
    std::string line23;
    std::string mark;
  } cases[] = {
      {"UTF-8", "caf\xC3\xA9 na\xC3\xAFve \xE2\x94\x80\xE2\x94\x90 \xC2\xBD",
       "\xCF\x80 \xE2\x89\x88 \xE2\x96\x91", utf8Mark},
      // Two bytes that are no UTF-8 outnumber the one valid character.
      {"CP437", "caf\x82 na\x8Bve \xC4\xBF", "\xE3 \xF7 \xB0", kMark},
  };
  for (const auto& c : cases) {
    for (const bool printing : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (printing ? " printed" : " saved"));
      test::Harness run;
      run.host.lpt1 = (run.dir.path() / "printer.out").string();
      std::string text = Lines(21) + c.line22 + "\n" + c.line23 + "\n" + Lines(7);
      run.dir.Write("A.TXT", text);
      run.keys.Press(Char('C'));
      run.keys.Press(kUp);
      run.keys.Press(Char(printing ? 'P' : 'S'));
      if (!printing) run.keys.Press(kEnter);
      run.Run("A.TXT");
      const std::string records = c.line22 + c.mark + "\r\n" + c.line23 + c.mark + "\r\n";
      EXPECT_EQ(run.dir.Read(printing ? "printer.out" : "PAGLET.CAP"),
                printing ? records + "\f\r\n" : records);
      EXPECT_EQ(run.dir.Read("A.TXT"), text);
    }
  }
}

}  // namespace
}  // namespace paglet
