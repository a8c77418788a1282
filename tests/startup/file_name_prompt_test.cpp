#include "startup/file_name_prompt.h"

#include <gtest/gtest.h>

#include "support/harness.h"

namespace paglet {
namespace {

using test::Harness;

const KeyCode kEnter(1, '\r');
const KeyCode kEscape(1, '\x1b');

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
  p.settings.returns = true;  // toggled back while viewing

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
  h.keys.Press(kEnter);  // an empty field with nothing offered: edit again
  h.keys.Type("notes.txt");
  h.keys.Press(kEnter);
  h.Run("");
  EXPECT_EQ(h.paglet->program.fileSpec, "NOTES.TXT");
  EXPECT_EQ(h.Row(25).substr(39, 19), "File:  NOTES.TXT   ");
  EXPECT_EQ(h.Row(2).substr(0, 5), "hello");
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

// The directory listing is not there yet: "?" alone beeps and asks again,
// with the name that was offered before.
TEST(FileNamePromptTest, QuestionMarkAloneAsksAgain) {
  Harness h;
  h.keys.Type("?");
  h.keys.Press(kEnter);
  h.Run("");
  EXPECT_EQ(h.keys.tones.size(), 1u);
  EXPECT_EQ(h.RowTrimmed(1), std::string(kPrompt).substr(0, 32));
  EXPECT_EQ(h.paglet->program.fileSpec, "");
}

TEST(FileNamePromptTest, EnterTakesTheLastNameAgain) {
  Harness h;
  h.dir.Write("A.TXT", "a\n");
  h.keys.Press(kEscape);  // leaves the file: the prompt offers A.TXT
  h.keys.Press(kEnter);
  h.Run("A.TXT");
  EXPECT_EQ(h.paglet->program.fileSpec, "A.TXT");
  EXPECT_EQ(h.Row(2).substr(0, 1), "a");
  EXPECT_EQ(h.Row(25).substr(39, 13), "File:  A.TXT ");
}

}  // namespace
}  // namespace paglet
