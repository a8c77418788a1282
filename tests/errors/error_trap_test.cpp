#include "errors/error_trap.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>

#include "pc/failure.h"
#include "support/harness.h"
#include "support/keys.h"

namespace paglet {
namespace {

using test::keys::Char;

using test::Harness;

// Runs the trap on a program that is not running and returns the step it
// resumes at, or nothing when it lets the failing operation's caller go on.
std::optional<Step> Trap(Paglet& p, Failure failure) {
  try {
    p.Raise(failure);
  } catch (const Resume& resume) {
    return resume.step;
  }
  return std::nullopt;
}

struct TrapTest : ::testing::Test {
  TrapTest() { h.paglet = MakePaglet(h.pc, h.host, ""); }
  Paglet& p() { return *h.paglet; }
  Harness h;
};

TEST(FailureReportTest, EachCodeHasItsReport) {
  const struct {
    int code;
    const char* report;
  } cases[] = {
      {5, "Error # 5"},       {24, "Error # 24"},         {25, "Error # 25"},
      {27, "Out of Paper"},   {52, "Error # 52"},         {57, "Error # 57"},
      {58, "Error # 58"},     {61, "Disk Error  61"},     {64, "Error # 64"},
      {67, "Disk Error  67"}, {68, "Device Unavailable"}, {70, "Disk Error  70"},
      {71, "Disk Error  71"}, {72, "Disk Error  72"},     {74, "Error # 74"},
      {75, "Disk Error  75"}, {76, "Disk Error  76"},     {99, "Error # 99"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FailureReport(static_cast<Failure>(c.code)), c.report) << c.code;
  }
}

TEST_F(TrapTest, QuietCodesLetTheCallerGoOn) {
  EXPECT_EQ(Trap(p(), Failure::InputPastEnd), std::nullopt);
  {
    TrapFrame probe(p().trap, TrapMode::ExistenceProbe);
    EXPECT_EQ(Trap(p(), Failure::FileAlreadyExists), std::nullopt);
    EXPECT_EQ(probe.Take(), Failure::FileAlreadyExists);
    EXPECT_EQ(Trap(p(), Failure::FileNotFound), std::nullopt);
    EXPECT_EQ(probe.Take(), Failure::FileNotFound);
    EXPECT_EQ(probe.Take(), std::nullopt);
  }
  {
    TrapFrame dialog(p().trap, TrapMode::FileOperations);
    EXPECT_EQ(Trap(p(), Failure::FileAlreadyExists), std::nullopt);
    EXPECT_EQ(dialog.Take(), Failure::FileAlreadyExists);
  }
  EXPECT_TRUE(p().trap.frames.empty());
  EXPECT_TRUE(h.keys.tones.empty());
  EXPECT_EQ(h.RowTrimmed(1), "");
}

// Only the top frame decides: a probe inside the dialog keeps 53 too, and
// once it is gone the dialog's frame lets 53 through to the report.
TEST_F(TrapTest, TheTopFrameAloneDecides) {
  TrapFrame dialog(p().trap, TrapMode::FileOperations);
  {
    TrapFrame probe(p().trap, TrapMode::ExistenceProbe);
    EXPECT_EQ(Trap(p(), Failure::FileNotFound), std::nullopt);
    EXPECT_EQ(probe.Take(), Failure::FileNotFound);
  }
  EXPECT_EQ(dialog.Take(), std::nullopt);
  p().program.fileSpec = "NOTES.TXT";
  h.keys.Press(Char('x'));
  EXPECT_EQ(Trap(p(), Failure::FileNotFound), Step::NewFileReset);
  EXPECT_EQ(h.RowTrimmed(1), "Can't find NOTES.TXT.");
}

TEST_F(TrapTest, WithoutAFrameTheCodeIsReported) {
  h.keys.Press(Char('x'));
  EXPECT_EQ(Trap(p(), Failure::FileAlreadyExists), Step::NewFileReset);
  EXPECT_EQ(h.RowTrimmed(1), "Error # 58");
}

TEST_F(TrapTest, FileOperationsTrapPassesOtherCodesOn) {
  TrapFrame dialog(p().trap, TrapMode::FileOperations);
  h.keys.Press(Char('x'));
  EXPECT_EQ(Trap(p(), Failure::DiskFull), Step::NewFileReset);
  EXPECT_EQ(h.RowTrimmed(1), "Disk Error  61");
  EXPECT_EQ(dialog.Take(), std::nullopt);
}

// A frame thrown past by a report is gone with its scope.
TEST_F(TrapTest, AResumeThrownPastAFramePopsIt) {
  h.keys.Press(Char('x'));
  try {
    TrapFrame probe(p().trap, TrapMode::ExistenceProbe);
    p().Raise(Failure::PathNotFound);
  } catch (const Resume& resume) {
    EXPECT_EQ(resume.step, Step::NewFileReset);
  }
  EXPECT_TRUE(p().trap.frames.empty());
}

// Keys kept while a page was written were meant for its end: the report
// waits for a key pressed after it, and none of them reaches the prompt.
TEST_F(TrapTest, KeysKeptForThePageNeitherAnswerTheReportNorReachThePrompt) {
  p().console.KeepKey(Char(' '));
  p().console.KeepKey(Char('N'));
  h.keys.Press(Char('x'));
  EXPECT_EQ(Trap(p(), Failure::DeviceUnavailable), Step::NewFileReset);
  EXPECT_EQ(p().console.PollKey(), Key{});
}

TEST_F(TrapTest, ReportBeepsWaitsAndCountsToTheEnd) {
  h.keys.Press(Char('x'));
  EXPECT_EQ(Trap(p(), Failure::DeviceUnavailable), Step::NewFileReset);
  EXPECT_EQ(h.keys.tones.size(), 1u);
  EXPECT_EQ(h.RowTrimmed(1), "Device Unavailable");
  EXPECT_EQ(h.RowTrimmed(12), " <Press a key>");
  EXPECT_EQ(p().trap.errorCount, 1);
  EXPECT_EQ(p().exitStatus, 0);

  h.keys.Press(Char('x'));
  EXPECT_EQ(Trap(p(), Failure::DeviceTimeout), Step::End);
  EXPECT_EQ(h.RowTrimmed(1), "Error # 24");
  EXPECT_EQ(p().exitStatus, 1);
}

TEST_F(TrapTest, ClosesEveryChannelBeforeMovingOn) {
  h.dir.Write("A.TXT", "a\n");
  ASSERT_EQ(p().files.Open("A.TXT", 1, OpenMode::Input), std::nullopt);
  ASSERT_EQ(p().files.Open("OUT.CAP", 3, OpenMode::Output), std::nullopt);
  h.keys.Press(Char('x'));
  EXPECT_EQ(Trap(p(), Failure::DiskFull), Step::NewFileReset);
  EXPECT_FALSE(p().files.IsOpen(1));
  EXPECT_FALSE(p().files.IsOpen(3));
}

// A name that is not found becomes a pattern when it has no extension.
TEST_F(TrapTest, MissingNameWithoutExtensionIsWidened) {
  const struct {
    const char* entry;
    const char* pattern;
  } cases[] = {
      {"NOTES.", "NOTES.*"},
      {"NOTES", "NOTES.*"},
      {"C:\\DOCS\\NOTES", "C:\\DOCS\\NOTES.*"},
      {"..\\NOTES", "..\\NOTES.*"},  // The dots of the folder are not an extension.
      {"OLD.DIR\\NOTES", "OLD.DIR\\NOTES.*"},
  };
  for (const auto& c : cases) {
    p().program.fileSpec = c.entry;
    EXPECT_EQ(Trap(p(), Failure::FileNotFound), Step::PickFirst) << c.entry;
    EXPECT_EQ(p().program.fileSpec, c.pattern);
  }
  EXPECT_EQ(h.keys.tones.size(), std::size(cases));
  EXPECT_EQ(h.RowTrimmed(1), "");
  EXPECT_EQ(p().trap.errorCount, 0);
}

TEST_F(TrapTest, MissingNameWithExtensionIsReported) {
  p().program.fileSpec = "NOTES.TXT";
  h.keys.Press(Char('x'));
  EXPECT_EQ(Trap(p(), Failure::FileNotFound), Step::NewFileReset);
  EXPECT_EQ(h.RowTrimmed(1), "Can't find NOTES.TXT.");
  EXPECT_EQ(h.RowTrimmed(5), "Press any key to continue.");
  EXPECT_EQ(p().program.fileSpec, "");
  EXPECT_EQ(p().trap.errorCount, 0);  // It is not a report that counts.
}

TEST_F(TrapTest, NameHoldingDollarIsShownUpToIt) {
  p().program.fileSpec = "A$B.TXT";
  h.keys.Press(Char('x'));
  Trap(p(), Failure::FileNotFound);
  EXPECT_EQ(h.RowTrimmed(1), "Can't find A");
}

TEST_F(TrapTest, MissingHelpDocumentGoesBackToTheFile) {
  p().settings.helpMode = true;
  p().program.fileSpec = "NOTES";
  h.keys.Press(Char('q'));
  EXPECT_EQ(Trap(p(), Failure::FileNotFound), Step::LeaveHelp);
  EXPECT_EQ(h.RowTrimmed(10), " Cannot find paglet.doc");
  EXPECT_EQ(h.At(12, 2).ch, 'q');  // The key is echoed in its field.
  EXPECT_EQ(p().program.fileSpec, "NOTES");
}

// The whole program shows how a name that cannot be viewed ends.
TEST(TrapReportTest, MissingFileIsReportedThenThePromptOffersNothing) {
  Harness h;
  h.Run("NOTES.TXT");
  // The text window is the page area the frame left: row 1 keeps the key line.
  EXPECT_EQ(h.RowTrimmed(2), "Can't find NOTES.TXT.");
  EXPECT_EQ(h.RowTrimmed(5), "Press any key to continue.");
  EXPECT_EQ(h.keys.tones.size(), 1u);

  Harness after;
  after.keys.Press(Char('x'));
  after.Run("NOTES.TXT");
  EXPECT_EQ(after.RowTrimmed(1), "Enter pathname of file to print:");
  EXPECT_EQ(after.paglet->program.fileSpec, "");
}

TEST(TrapReportTest, NamesThatAreNoFileAreReported) {
  const struct {
    const char* entry;
    const char* report;
  } cases[] = {
      {"SUB.DIR", "Disk Error  75"},        // A folder.
      {"C:", "Disk Error  75"},             // A drive alone names its folder.
      {"LPT1:", "Disk Error  75"},          // A device.
      {"NOSUCH\\A.TXT", "Disk Error  76"},  // A missing folder.
      {"Q:A.TXT", "Disk Error  76"},        // A drive with no host folder.
  };
  auto fill = [](const Harness& h) { std::filesystem::create_directory(h.dir.path() / "SUB.DIR"); };
  for (const auto& c : cases) {
    Harness h;
    fill(h);
    h.Run(c.entry);
    EXPECT_EQ(h.RowTrimmed(2), c.report) << c.entry;
    EXPECT_EQ(h.RowTrimmed(12), " <Press a key>") << c.entry;
    EXPECT_EQ(h.keys.tones.size(), 1u) << c.entry;

    // A key brings the prompt, offering the name again.
    Harness after;
    fill(after);
    after.keys.Press(Char('x'));
    after.Run(c.entry);
    EXPECT_EQ(after.paglet->trap.errorCount, 1) << c.entry;
    EXPECT_EQ(after.RowTrimmed(1), std::string("Enter pathname of file to print: ") + c.entry);
  }
}

TEST(TrapReportTest, MissingHelpDocumentIsReportedAndTheFileShown) {
  Harness h;
  h.dir.Write("A.TXT", "the file\n");
  h.keys.Press(Char('x'));
  h.Run("-h A.TXT");
  EXPECT_FALSE(h.paglet->settings.helpMode);
  EXPECT_EQ(h.Row(2).substr(0, 8), "the file");

  Harness before;
  before.dir.Write("A.TXT", "the file\n");
  before.Run("-h A.TXT");
  EXPECT_EQ(before.RowTrimmed(10), " Cannot find paglet.doc");
}

}  // namespace
}  // namespace paglet
