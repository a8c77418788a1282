/*
 * Drives the opening of a file up to the point where its first line would be read, then compares
 * the scripted screen cell by cell with the expected frame, fields and colours. The opening tests
 * share a fixture that holds one viewer run, and a test that opens a second file closes the first
 * beforehand. The later tests set a file position and a page index by hand and call
 * UpdateStatusLine, so page, byte and percentage figures can be checked for sizes no test could
 * page through. Percentage and LayOutStatusFigures are also called directly with plain numbers.
 */
#include "viewer/open_viewed_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "support/keys.h"
#include "support/outcomes.h"
#include "viewer/status_line.h"
#include "viewer_run.h"
#include "viewer_screen.h"

namespace paglet {
namespace {

using test::keys::Char;

using test::kFrameAttr;
using test::kRedLetterAttr;
using test::RowWith;
using test::ViewerRun;

struct Opening : ::testing::Test {
  // Opens the document and stops before its first line is read.
  void Open(const std::string& fileSpec) {
    v.p().program.fileSpec = fileSpec;
    // A failed ASSERT_EQ leaves only this helper, so the calling test still goes on to its own
    // checks.
    ASSERT_EQ(OpenViewedFile(v.p()), Step::ReadStep);
  }
  void OpenFileOfSize(const std::string& name, std::uintmax_t size) {
    // The file is written empty and then stretched to the wanted size, so no content has to be
    // produced for it.
    std::filesystem::resize_file(v.h.dir.Write(name, ""), size);
    Open(name);
  }
  std::string StatusCells(int first, int last) const {
    // Columns count from 1 and both ends are included: 33 to 36 becomes substr(32, 4).
    return v.h.Row(25).substr(static_cast<std::size_t>(first - 1),
                              static_cast<std::size_t>(last - first + 1));
  }

  ViewerRun v;
};

TEST_F(Opening, DrawsTheFrameInBlackOnGreyAndReadiesThePageArea) {
  v.h.dir.Write("A.TXT", "123456789\n");
  Open("A.TXT");

  // Nothing has been read yet, so page and bytes show 0, while the percentage already counts the
  // first byte: 1 of 10 bytes is 10%.
  EXPECT_EQ(v.h.Row(1), RowWith({{2, std::string(kKeyLine)}, {70, "Len: 0K"}}));
  EXPECT_EQ(v.h.Row(25),
            RowWith({{2, "Page: 0"}, {15, "Bytes: 0"}, {34, "10%"}, {40, "File:"}, {47, "A.TXT"}}));
  for (const int row : {1, 25}) {
    for (int column = 1; column <= 80; ++column) {
      EXPECT_EQ(v.h.At(row, column).attr, kFrameAttr) << row << "," << column;
    }
  }
  for (int column = 1; column <= 80; ++column) EXPECT_EQ(v.h.At(2, column), Cell{}) << column;

  Console& con = v.p().console;
  // The BIOS position counts from 0 and the window rows from 1, so {0, 1} is the first column of
  // row 2, the top of the page area.
  EXPECT_EQ(con.GetCursorPos(), (BiosPos{0, 1}));
  EXPECT_EQ(con.windowTop(), 2);
  EXPECT_EQ(con.windowBottom(), 24);
  EXPECT_EQ(v.p().view.screenRow, 1);
  EXPECT_EQ(v.p().view.fileNumber, 1);
  // File positions count from 1, so the first page starts at byte 1.
  EXPECT_EQ(v.p().pages.KeptStart(0), 1);
}

TEST_F(Opening, IndicatorLettersAreRedWhereTheirOptionLettersPutThem) {
  ViewerSettings& s = v.p().settings;
  // Two flags are switched on and two off, because the colour does not simply follow "on": F and R
  // are expected red with filter and returns off, "." and N with sentence and nonStop on.
  s.sentence = true;
  s.filter = false;
  s.returns = false;
  s.nonStop = true;
  v.h.dir.Write("A.TXT", "x");
  Open("A.TXT");

  const std::string keyLine(kKeyLine);
  for (const char letter : std::string(".BDFLNRT")) {
    // find() counts from 0 and the key line begins in column 2, hence the 2 added: index 15 is
    // column 17.
    const int column = static_cast<int>(keyLine.find(letter)) + 2;
    const bool red = std::string(".FRN").find(letter) != std::string::npos;
    EXPECT_EQ(v.h.At(1, column).attr, red ? kRedLetterAttr : kFrameAttr) << letter;
    EXPECT_EQ(v.h.At(1, column).ch, letter);
  }
}

// The length is divided by 1024 and rounded down: 1023999 bytes give 999K, and 1024000 bytes give
// exactly 1000, where the field goes blank.
TEST_F(Opening, LengthFieldInWholeKAndBlankFromThousandK) {
  const struct {
    std::uintmax_t size;
    const char* field;  // Columns 70-80 of row 1 show it.
  } cases[] = {
      {0, "Len: 0K    "},       {1023, "Len: 0K    "},    {1024, "Len: 1K    "},
      {1023999, "Len: 999K  "}, {1024000, "           "}, {31457280, "           "},
  };
  for (const auto& c : cases) {
    // The previous pass left its file open, and the same name is about to be written again.
    test::Succeeded(v.p().files.CloseAll());
    OpenFileOfSize("SIZED.DAT", c.size);
    EXPECT_EQ(v.h.Row(1).substr(69), c.field) << c.size;
  }
}

// The sign stays in column 36 and the digits grow to the left. One byte of 101 is less than one
// percent and rounds down to 0.
TEST_F(Opening, PercentageOfTheFirstByteEndsBesideTheSign) {
  const struct {
    std::uintmax_t size;
    const char* cells;  // Columns 33-36 of row 25 show them.
  } cases[] = {{0, "  0%"}, {1, "100%"}, {10, " 10%"}, {101, "  0%"}, {31457280, "  0%"}};
  for (const auto& c : cases) {
    test::Succeeded(v.p().files.CloseAll());
    OpenFileOfSize("SIZED.DAT", c.size);
    EXPECT_EQ(StatusCells(33, 36), c.cells) << c.size;
  }
}

TEST_F(Opening, NameFieldFillsExactlyTwelveCells) {
  v.h.dir.Write("abcdefghijklmnop.txt", "x");
  Open("abcdefghijklmnop.txt");
  // The 20-character name is cut to 12, and the comparison runs on to column 80 to show that
  // nothing spills over behind it.
  EXPECT_EQ(StatusCells(47, 80), RowWith({{1, "abcdefghijkl"}}).substr(0, 34));

  test::Succeeded(v.p().files.CloseAll());
  v.h.dir.Write("B.TXT", "x");
  Open("B.TXT");
  EXPECT_EQ(StatusCells(47, 80), RowWith({{1, "B.TXT"}}).substr(0, 34));
}

TEST_F(Opening, NameFieldLeavesTheDirectoryOutAndAPickedNameGetsItBack) {
  v.h.dir.Write("SUB/C.TXT", "in sub");
  v.p().program.dirPart = "SUB\\";
  Open("C.TXT");  // The picker hands a name over so, without its folder.
  EXPECT_EQ(v.p().program.fileSpec, "SUB\\C.TXT");
  EXPECT_EQ(v.p().view.baseName, "C.TXT");
  EXPECT_EQ(StatusCells(47, 58), "C.TXT       ");
  EXPECT_EQ(test::Succeeded(v.p().files.ReadLine(1)), "in sub");
}

TEST_F(Opening, HelpModeShowsHelpInReverseAndReadsTheDocumentHereFirst) {
  test::TempDir dataDir;
  dataDir.Write("paglet.doc", "installed\n");
  v.h.host.dataDir = dataDir.path().string();
  v.Remake();
  v.h.dir.Write("paglet.doc", "current folder\n");
  v.h.dir.Write("SUB/A.TXT", "file\n");
  v.p().settings.helpMode = true;
  v.p().program.dirPart = "SUB\\";

  Open("SUB\\A.TXT");
  // The help document is opened under file number 2, where a viewed file has number 1, so the
  // reads below ask for line input from 2.
  EXPECT_EQ(v.p().view.fileNumber, 2);
  EXPECT_EQ(test::Succeeded(v.p().files.ReadLine(2)), "current folder");
  EXPECT_EQ(StatusCells(40, 80), "File:  HELP" + std::string(30, ' '));
  for (int column = 40; column <= 46; ++column) EXPECT_EQ(v.h.At(25, column).attr, kFrameAttr);
  for (int column = 47; column <= 80; ++column) EXPECT_EQ(v.h.At(25, column).attr, 112);

  test::Succeeded(v.p().files.CloseAll());
  // With the copy in the current folder gone, the same call has to fall back to the one in the
  // data folder.
  std::filesystem::remove(v.h.dir.path() / "paglet.doc");
  Open("SUB\\A.TXT");
  EXPECT_EQ(test::Succeeded(v.p().files.ReadLine(2)), "installed");
}

// A data folder that was never installed gives no "Disk Error 76".
TEST_F(Opening, HelpDocumentMissingEverywhereIsReportedAsMissing) {
  v.h.host.dataDir = (v.h.dir.path() / "not-installed").string();
  v.Remake();
  v.h.dir.Write("A.TXT", "file\n");
  v.p().settings.helpMode = true;
  v.h.keys.Press(Char('x'));
  // The fixture's own Open insists on ReadStep, so the run's Open is used here to get at the step
  // returned.
  EXPECT_EQ(v.Open("A.TXT"), Step::LeaveHelp);
  EXPECT_EQ(v.h.RowTrimmed(10), " Cannot find paglet.doc");
}

TEST_F(Opening, EmptySpecificationGoesBackToThePrompt) {
  v.p().program.fileSpec.clear();
  EXPECT_EQ(OpenViewedFile(v.p()), Step::NewFileReset);
}

// A line longer than a page is still pending when its file is left.
TEST(OpeningAfterALongLine, NoTextOfTheFileBeforeIsShown) {
  for (const std::string next : {"", "short\n"}) {
    test::Harness h;
    // At 80 columns a row, 5000 letters need 63 rows, far more than the 23 of one page, so text is
    // left over when Escape is pressed.
    h.dir.Write("LONG.TXT", std::string(5000, 'x') + "\n");
    h.dir.Write("NEXT.TXT", next);
    h.keys.Press(keys::kEscape);
    h.keys.Type("NEXT.TXT\r");
    h.keys.Press(Char('J'));  // This goes past the first page end, where the empty file waits.
    h.Run("LONG.TXT");
    for (int row = 1; row <= kScreenRows; ++row) {
      EXPECT_EQ(h.Row(row).find("xxxxxxxx"), std::string::npos)
          << "row " << row << " after " << next.size() << " bytes: " << h.Row(row);
    }
  }
}

// The result is rounded down, capped at 100, and 0 for an empty file. Position 11 of 10 bytes
// would be 110 and gives 100. Multiplying kHuge / 2 by 100 would overflow 64 bits, so the huge
// cases rule out that simple formula.
TEST(Percentage, ExactForAnySizeAndNeverAboveAHundred) {
  constexpr std::int64_t kHuge = 9000000000000000000;  // It is near the 64-bit limit.
  const struct {
    std::int64_t position, length, percent;
  } cases[] = {
      {1, 0, 0},
      {1, 10, 10},
      {11, 10, 100},
      {1, 101, 0},
      {25000001, 31457280, 79},
      {31457281, 31457280, 100},
      {kHuge / 2, kHuge, 50},
      {kHuge / 100 * 99, kHuge, 99},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Percentage(c.position, c.length), c.percent) << c.position << "/" << c.length;
  }
}

struct PageEndFigures : Opening {};

TEST_F(PageEndFigures, ThirtyMegabyteFileShowsItsTruePercentage) {
  OpenFileOfSize("BIG.DAT", 31457280);  // A hole costs no disk.
  Paglet& p = v.p();

  test::Succeeded(p.files.SetPosition(1, 25000001));
  // The index counts from 0 and the screen from 1, so 41 is shown as page 42.
  p.view.pageIndex = 41;
  UpdateStatusLine(p);
  EXPECT_EQ(StatusCells(1, 39),
            RowWith({{2, "Page: 42"}, {15, "Bytes: 25000001"}, {34, "79%"}}).substr(0, 39));

  // Shorter figures leave no stale digits behind.
  test::Succeeded(p.files.SetPosition(1, 5));
  p.view.pageIndex = 0;
  UpdateStatusLine(p);
  EXPECT_EQ(StatusCells(1, 39),
            RowWith({{2, "Page: 1"}, {15, "Bytes: 5"}, {35, "0%"}}).substr(0, 39));

  // One past the last byte is the position after the whole file has been read.
  test::Succeeded(p.files.SetPosition(1, 31457281));
  UpdateStatusLine(p);
  EXPECT_EQ(StatusCells(15, 36), "Bytes: 31457281   100%");
  for (int column = 1; column <= 39; ++column) EXPECT_EQ(v.h.At(25, column).attr, kFrameAttr);
}

// "Bytes: " with ten digits fills columns 15 to 31, which leaves one blank before a three-digit
// percentage in column 33.
TEST_F(PageEndFigures, FiguresOfAGigabyteFileStayInTheirFields) {
  OpenFileOfSize("HUGE.DAT", 1073804536);
  Paglet& p = v.p();
  p.view.pageIndex = 993362;
  test::Succeeded(p.files.SetPosition(1, 1073804537));
  UpdateStatusLine(p);
  EXPECT_EQ(StatusCells(1, 39),
            RowWith({{2, "Page: 993363"}, {15, "Bytes: 1073804537"}, {33, "100%"}}).substr(0, 39));

  p.view.pageIndex = 496681;
  test::Succeeded(p.files.SetPosition(1, 536779106));
  UpdateStatusLine(p);
  EXPECT_EQ(StatusCells(1, 39),
            RowWith({{2, "Page: 496682"}, {15, "Bytes: 536779106"}, {34, "49%"}}).substr(0, 39));
}

// Figures longer than their fields push the next field right, and shorten
// the labels where even that would reach "File: " at column 40.
TEST(StatusFigures, LongFiguresStayWholeAndApart) {
  // One blank must remain between fields. "Page: 2917787" ends in column 14, so "Bytes:" moves
  // from 15 to 16. For page 12345678 with full labels, "6%" would end in column 39, right against
  // "File:", so the short labels are used and the fields close up.
  const struct {
    std::int64_t page, position, percent;
    std::string row;  // The row is columns 2-39.
  } cases[] = {
      {42, 25000001, 79, RowWith({{2, "Page: 42"}, {15, "Bytes: 25000001"}, {34, "79%"}})},
      {993363, 1073804537, 100,
       RowWith({{2, "Page: 993363"}, {15, "Bytes: 1073804537"}, {33, "100%"}})},
      // Seven digits would touch "Bytes:".
      {2917787, 1400000000, 31,
       RowWith({{2, "Page: 2917787"}, {16, "Bytes: 1400000000"}, {34, "31%"}})},
      // Eleven digits would touch the percentage.
      {1, 12884902529, 100, RowWith({{2, "Page: 1"}, {15, "Bytes: 12884902529"}, {34, "100%"}})},
      {2917787, 12884902529, 100,
       RowWith({{2, "Page: 2917787"}, {16, "Bytes: 12884902529"}, {35, "100%"}})},
      // A 16 TB file: the labels give way.
      {2147483647, 17592186044417, 100,
       RowWith({{2, "P:2147483647"}, {15, "B:17592186044417"}, {32, "100%"}})},
      {12345678, 1099511627776, 6,
       RowWith({{2, "P:12345678"}, {13, "B:1099511627776"}, {29, "6%"}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    // Row() covers columns 2 to 39 only, so the expected row is cut to those 38 cells.
    EXPECT_EQ(LayOutStatusFigures(c.page, c.position, c.percent).Row(), c.row.substr(1, 38));
  }
}

TEST_F(PageEndFigures, NoDigitOfALongerFigureStaysBehind) {
  OpenFileOfSize("HUGE.DAT", 24000000000);
  Paglet& p = v.p();
  // Page 12345678 pushes the bytes to column 17 and "99%" to columns 36 to 38, beyond the usual
  // end at 36. The short figures drawn next must blank those cells too.
  p.view.pageIndex = 12345677;
  test::Succeeded(p.files.SetPosition(1, 23999999999));
  UpdateStatusLine(p);
  p.view.pageIndex = 0;
  test::Succeeded(p.files.SetPosition(1, 24));
  UpdateStatusLine(p);
  EXPECT_EQ(StatusCells(1, 39),
            RowWith({{2, "Page: 1"}, {15, "Bytes: 24"}, {35, "0%"}}).substr(0, 39));
}

TEST_F(PageEndFigures, SmallFileReadToItsEndShowsAHundred) {
  v.h.dir.Write("TEN.TXT", "123456789\n");
  Open("TEN.TXT");
  // Position 11 in a file of 10 bytes relies on the cap, since the plain quotient would be 110.
  test::Succeeded(v.p().files.SetPosition(1, 11));
  UpdateStatusLine(v.p());
  EXPECT_EQ(StatusCells(33, 36), "100%");
}

}  // namespace
}  // namespace paglet
