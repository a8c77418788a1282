#include "startup/file_name_prompt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/harness.h"
#include "support/keys.h"
#include "support/temp_dir.h"

namespace paglet {
namespace {

using namespace test::keys;

using test::Harness;

constexpr const char* kPrompt = "Enter pathname of file to print: ";

struct TakeCase {
  const char* entry;
  Step next;
  const char* fileSpec;
  const char* dirPart;
  const char* optionLetters;
  const char* editorPath;
};

TEST(TakeFileSpecTest, TakesTheEntryApart) {
  const TakeCase cases[] = {
      {"A.TXT", Step::OpenViewedFile, "A.TXT", "", "", ""},
      {"notes.txt", Step::OpenViewedFile, "notes.txt", "", "", ""},
      {"-nb A.TXT", Step::OpenViewedFile, "A.TXT", "", "-NB", ""},
      {"-b    A.TXT", Step::OpenViewedFile, "A.TXT", "", "-B", ""},
      // The option block alone: OpenViewedFile sends an empty name to the prompt.
      {"-b", Step::OpenViewedFile, "", "", "-B", ""},
      // Only the first "-" starts a block.
      {"-b -n A.TXT", Step::OpenViewedFile, "-n A.TXT", "", "-B", ""},
      {"A.TXT/vi", Step::OpenViewedFile, "A.TXT", "", "", "vi"},
      {"A.TXT//usr/bin/vi -n", Step::OpenViewedFile, "A.TXT", "", "", "/usr/bin/vi -n"},
      {"/vi", Step::NewFileReset, "", "", "", "vi"},
      {"A.TXT/", Step::OpenViewedFile, "A.TXT/", "", "", ""},
      {"SUB\\", Step::PickFirst, "SUB\\*.*", "SUB\\", "", ""},
      {"SUB\\A.TXT   ", Step::OpenViewedFile, "SUB\\A.TXT", "SUB\\", "", ""},
      {"C:\\DOCS\\*.DOC", Step::PickFirst, "C:\\DOCS\\*.DOC", "C:\\DOCS\\", "", ""},
      {"A?.TXT", Step::PickFirst, "A?.TXT", "", "", ""},
      {"C:", Step::OpenViewedFile, "C:", "C:", "", ""},
      {"B:X.TXT", Step::OpenViewedFile, "B:X.TXT", "B:", "", ""},
      {"-r C:\\X\\A.TXT/ed", Step::OpenViewedFile, "C:\\X\\A.TXT", "C:\\X\\", "-R", "ed"},
  };
  for (const TakeCase& c : cases) {
    ScriptedBackend keys;
    Pc pc{keys};
    const auto owned = MakePaglet(pc, HostSettings{}, "");
    Paglet& p = *owned;
    p.program.fileSpec = c.entry;
    EXPECT_EQ(TakeFileSpec(p), c.next) << c.entry;
    EXPECT_EQ(p.program.fileSpec, c.fileSpec) << c.entry;
    EXPECT_EQ(p.program.dirPart, c.dirPart) << c.entry;
    EXPECT_EQ(p.settings.optionLetters, c.optionLetters) << c.entry;
    EXPECT_EQ(p.settings.editorPath, c.editorPath) << c.entry;
  }
}

TEST(TakeFileSpecTest, KeptBlockAndEditorApplyToLaterEntries) {
  ScriptedBackend keys;
  Pc pc{keys};
  const auto owned = MakePaglet(pc, HostSettings{}, "");
  Paglet& p = *owned;
  p.program.fileSpec = "-rb A.TXT/vi";
  TakeFileSpec(p);
  p.settings.returns = true;  // It was toggled back while viewing.

  p.program.fileSpec = "B.TXT";
  EXPECT_EQ(TakeFileSpec(p), Step::OpenViewedFile);
  EXPECT_EQ(p.settings.optionLetters, "-RB");
  EXPECT_EQ(p.settings.editorPath, "vi");
  EXPECT_FALSE(p.settings.returns);
  EXPECT_TRUE(p.settings.beeps);
}

TEST(FileNamePromptTest, NoCommandLineShowsTheVersionAndThePrompt) {
  Harness h;
  h.Run("");
  EXPECT_NE(h.Row(11).find("PAGLET - Version 2.72"), std::string::npos);
  EXPECT_EQ(h.RowTrimmed(1), std::string(kPrompt).substr(0, 32));
  EXPECT_EQ(h.Row(25).substr(19, 41), "Enter \"?\" to display a directory listing.");
  EXPECT_EQ(h.Row(25).substr(0, 19), std::string(19, ' '));
}

TEST(FileNamePromptTest, AnEntryIsTakenInCapitalsAndOpened) {
  Harness h;
  h.dir.Write("notes.txt", "hello\n");
  h.keys.Press(kEnter);  // An empty field with nothing offered is edited again.
  h.keys.Type("notes.txt");
  h.keys.Press(kEnter);
  h.Run("");
  EXPECT_EQ(h.paglet->program.fileSpec, "NOTES.TXT");
  EXPECT_EQ(h.Row(25).substr(39, 19), "File:  NOTES.TXT   ");
  EXPECT_EQ(h.Row(2).substr(0, 5), "hello");
}

// What the command line takes: a host path opens, its "/" is no editor
// command, and a "/" behind it still names one; the field holds up to 127
// characters, so a long one is neither cut nor widened into a pattern.
TEST(FileNamePromptTest, HostPathsOpenAsOnTheCommandLine) {
  struct Case {
    std::string entry;  // An "@" stands for the test's folder.
    std::string shows;
    std::string editor;
  };
  const std::vector<Case> cases = {
      {"../docs/notes.txt", "in docs", ""},
      {"../up.txt", "one up", ""},
      {"@/a-long-folder-name/with-a-longer-sub-folder/deep.txt", "deep", ""},
      {"../docs/notes.txt/vi -n", "in docs", "VI -N"},  // It is upper-cased with the entry.
      {"-n @/docs/notes.txt", "in docs", ""},
      {"./", "This file?:", ""},  // A folder offers its files.
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    Harness h;
    h.dir.Write("docs/notes.txt", "in docs\n");
    h.dir.Write("a-long-folder-name/with-a-longer-sub-folder/deep.txt", "deep\n");
    h.dir.Write("up.txt", "one up\n");
    const test::ChangeDir inDocs{h.dir.path() / "docs"};
    std::string entry = c.entry;
    if (const std::size_t at = entry.find('@'); at != std::string::npos)
      entry.replace(at, 1, h.dir.path().string());
    ASSERT_LT(entry.size(), 128u);
    h.keys.Type(entry);
    h.keys.Press(kEnter);
    h.Run("");
    EXPECT_EQ(h.RowTrimmed(2).substr(0, c.shows.size()), c.shows);
    EXPECT_EQ(h.paglet->settings.editorPath, c.editor);
  }
}

// Enter on the offered name opens the same file again, also where another
// name differs from it only in case.
TEST(FileNamePromptTest, EnterReopensANameThatDiffersFromAnotherOnlyInCase) {
  for (const char* name : {"Notes.txt", "notes.txt"}) {
    SCOPED_TRACE(name);
    Harness h;
    h.dir.Write("Notes.txt", "capital\n");
    h.dir.Write("notes.txt", "small\n");
    h.keys.Press(kEscape);  // This leaves the file.
    h.keys.Press(kEnter);   // This takes the offered name.
    h.Launch({name});
    EXPECT_EQ(h.Row(2).substr(0, 5), name[0] == 'N' ? "capit" : "small");
  }
}

TEST(FileNamePromptTest, EscapeEndsWithACleanScreen) {
  Harness h;
  h.keys.Press(kEscape);
  EXPECT_EQ(h.Run(""), 0);
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(h.RowTrimmed(row), "") << row;
}

TEST(FileNamePromptTest, OptionBlockAloneBringsThePromptBack) {
  Harness h;
  h.keys.Type("-b");
  h.keys.Press(kEnter);
  h.Run("");
  EXPECT_TRUE(h.paglet->settings.beeps);
  EXPECT_EQ(h.paglet->settings.optionLetters, "-B");
  EXPECT_EQ(h.paglet->program.fileSpec, "");
  EXPECT_EQ(h.RowTrimmed(1), std::string(kPrompt).substr(0, 32));
}

// "?" alone lists the current folder; a name picked there is viewed, and
// Escape at the listing's own prompt brings the file-name prompt back.
TEST(FileNamePromptTest, QuestionMarkAloneListsAndAPickIsViewed) {
  Harness h;
  h.dir.Write("A.TXT", "first\n");
  h.dir.Write("B.TXT", "second\n");
  h.keys.Type("?");
  h.keys.Press(kEnter);
  h.keys.Press(kEnter);  // At the listing's prompt this lists the current folder.
  h.keys.Press(keys::kRight);
  h.keys.Press(kEnter);
  h.Run("");
  EXPECT_EQ(h.paglet->program.fileSpec, h.dir.DosPath() + "B.TXT");
  EXPECT_EQ(h.Row(2).substr(0, 6), "second");

  Harness escaped;
  escaped.keys.Type("?");
  escaped.keys.Press(kEnter);
  escaped.keys.Press(kEscape);
  escaped.Run("");
  EXPECT_EQ(escaped.RowTrimmed(1), std::string(kPrompt).substr(0, 32));
}

TEST(FileNamePromptTest, EnterTakesTheLastNameAgain) {
  Harness h;
  h.dir.Write("A.TXT", "a\n");
  h.keys.Press(kEscape);  // This leaves the file, and the prompt offers A.TXT.
  h.keys.Press(kEnter);
  h.Run("A.TXT");
  EXPECT_EQ(h.paglet->program.fileSpec, "A.TXT");
  EXPECT_EQ(h.Row(2).substr(0, 1), "a");
  EXPECT_EQ(h.Row(25).substr(39, 13), "File:  A.TXT ");
}

}  // namespace
}  // namespace paglet
