#include "files/picker.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/harness.h"
#include "support/keys.h"

namespace paglet {
namespace {

using namespace test::keys;

using test::Harness;

constexpr const char* kPrompt = "Enter pathname of file to print:";

// The name now offered, as row 4 shows it.
std::string Offered(const Harness& h) { return h.Row(4).substr(0, 12); }

bool AtThePrompt(const Harness& h) { return h.RowTrimmed(1).starts_with(kPrompt); }

TEST(PickerTest, OffersEachMatchInNameOrderThenThePrompt) {
  Harness h;
  h.dir.Write("B.TXT", "b\n");
  h.dir.Write("A.TXT", "a\n");
  h.dir.Write("C.DOC", "c\n");
  h.keys.Press(Char('N'));
  h.Run("*.TXT");
  EXPECT_EQ(Offered(h), "B.TXT       ");
  // The answer's field is the question's second blank.
  EXPECT_EQ(h.Row(2).substr(0, 14), "This file?: Y ");

  Harness again;
  again.dir.Write("B.TXT", "b\n");
  again.dir.Write("A.TXT", "a\n");
  again.keys.Type("Nn");
  again.Run("*.TXT");
  EXPECT_TRUE(AtThePrompt(again));
  EXPECT_EQ(again.paglet->program.fileSpec, "*.TXT");
}

TEST(PickerTest, EveryAnswerButNAndEscapeAccepts) {
  const Key answers[] = {Char('Y'), Char('y'), kEnter, Char(' '), Char('x'), Key::Extended(81)};
  for (const Key answer : answers) {
    Harness h;
    h.dir.Write("A.TXT", "first\n");
    h.keys.Press(answer);
    h.Run("*.TXT");
    EXPECT_EQ(h.paglet->program.fileSpec, "A.TXT");
    EXPECT_EQ(h.Row(2).substr(0, 5), "first");
  }
}

TEST(PickerTest, EscapeGoesToThePromptWithThePattern) {
  Harness h;
  h.dir.Write("A.TXT", "a\n");
  h.keys.Press(kEscape);
  h.Run("*.TXT");
  EXPECT_TRUE(AtThePrompt(h));
  EXPECT_EQ(h.RowTrimmed(1), std::string(kPrompt) + " *.TXT");
}

TEST(PickerTest, NothingMatchedShowsNoFilesFound) {
  for (const char* pattern : {"*.XYZ", "NOSUCH\\*.TXT"}) {
    Harness h;
    h.Run(pattern);
    EXPECT_EQ(h.Row(13).substr(14, 15), "No files found.") << pattern;
    EXPECT_EQ(h.pc.video.pages[0].cursor, (BiosPos{1, 13})) << "waits at row 14, column 2";
  }

  // Any key goes to the prompt with the pattern; Escape empties it.
  Harness key;
  key.keys.Press(Char('x'));
  key.Run("*.XYZ");
  EXPECT_TRUE(AtThePrompt(key));
  EXPECT_EQ(key.paglet->program.fileSpec, "*.XYZ");
  Harness escape;
  escape.keys.Press(kEscape);
  escape.Run("*.XYZ");
  EXPECT_TRUE(AtThePrompt(escape));
  EXPECT_EQ(escape.paglet->program.fileSpec, "");
}

TEST(PickerTest, AShorterNameErasesTheLongerOneBeforeIt) {
  Harness h;
  h.dir.Write("ABCDEFGH.TXT", "long\n");
  h.dir.Write("B.TXT", "short\n");
  h.keys.Press(Char('N'));
  h.Run("*.TXT");
  EXPECT_EQ(Offered(h), "B.TXT       ");

  Harness first;
  first.dir.Write("ABCDEFGH.TXT", "long\n");
  first.Run("*.TXT");
  EXPECT_EQ(first.Row(4).substr(0, 13), "ABCDEFGH.TXT ");
}

TEST(PickerTest, TheDirectoryPartGoesInFrontOfTheAcceptedName) {
  Harness h;
  h.dir.Write("SUB/X.DOC", "in sub\n");
  h.keys.Press(Char('Y'));
  h.Run("sub\\");
  EXPECT_EQ(h.paglet->program.dirPart, "sub\\");
  EXPECT_EQ(h.paglet->program.fileSpec, "sub\\X.DOC");
  EXPECT_EQ(h.Row(2).substr(0, 6), "in sub");
}

TEST(PickerTest, FoldersAndHiddenFilesAreNeverOffered) {
  Harness h;
  std::filesystem::create_directory(h.dir.path() / "A.TXT");
  h.dir.Write(".B.TXT", "hidden\n");
  h.dir.Write("C.TXT", "c\n");
  h.keys.Press(Char('N'));
  h.Run("*.TXT");
  EXPECT_TRUE(AtThePrompt(h));  // C.TXT was the only match.
}

TEST(PickerTest, LeavingAnAcceptedFileOffersTheNextMatch) {
  Harness h;
  h.dir.Write("A.TXT", "a\n");
  h.dir.Write("B.TXT", "b\n");
  h.dir.Write("C.TXT", "c\n");
  h.keys.Press(Char('N'));  // This refuses A.TXT.
  h.keys.Press(Char('Y'));  // This takes B.TXT.
  h.keys.Press(kEscape);    // This leaves it.
  h.Run("*.TXT");
  EXPECT_EQ(Offered(h), "C.TXT       ");
  EXPECT_EQ(h.paglet->picker.savedPattern, "*.TXT");
}

TEST(PickerTest, NoFilesFoundAfterAnotherPatternsFileWasViewed) {
  Harness h;
  h.dir.Write("A.TXT", "a\n");
  h.keys.Press(Char('Y'));  // This takes A.TXT.
  h.keys.Press(kEscape);    // Leaving it finds no further match: the prompt.
  h.keys.Type("*.XYZ");
  h.keys.Press(kEnter);
  h.Run("*.TXT");
  EXPECT_EQ(h.Row(13).substr(14, 15), "No files found.");
  EXPECT_EQ(h.paglet->program.fileSpec, "*.XYZ");
}

// A name that is not found and has no extension is widened into a pattern.
TEST(PickerTest, AMissingNameWithoutExtensionOffersItsNamesakes) {
  for (const char* name : {"NOTES", "notes."}) {
    Harness h;
    h.dir.Write("NOTES.TXT", "t\n");
    h.dir.Write("NOTES.DOC", "d\n");
    h.Run(name);
    EXPECT_EQ(Offered(h), "NOTES.DOC   ") << name;
    EXPECT_EQ(h.keys.tones.size(), 1u) << name;
  }
}

TEST(PickerTest, MatchesLeftAfterAFileOpenedByNameStayInThePatternsFolder) {
  Harness h;
  h.dir.Write("SUB/A.TXT", "sub a\n");
  h.dir.Write("SUB/B.TXT", "sub b\n");
  h.dir.Write("SUB/C.TXT", "sub c\n");
  h.dir.Write("OTHER/C.TXT", "the other folder's c\n");
  h.dir.Write("OTHER/D.TXT", "d\n");
  h.keys.Type("Y");       // This views SUB\A.TXT.
  h.keys.Press(kEscape);  // Leaving it offers B.
  h.keys.Press(kEscape);  // This goes back to the prompt.
  h.keys.Type("OTHER\\D.TXT\r");
  h.keys.Press(kEscape);  // Leaving D goes on with the pattern's C.
  h.keys.Type("Y");
  h.Run("SUB\\*.TXT");
  EXPECT_EQ(h.RowTrimmed(2).substr(0, 5), "sub c");

  Harness none;
  none.dir.Write("SUB/A.TXT", "sub a\n");
  none.dir.Write("OTHER/D.TXT", "d\n");
  none.keys.Type("Y");
  none.keys.Press(kEscape);  // Leaving A finds no more matches: the prompt.
  none.keys.Type("OTHER\\D.TXT\r");
  none.keys.Press(kEscape);  // Leaving D finds none still: the prompt again.
  none.Run("SUB\\*.TXT");
  EXPECT_EQ(none.RowTrimmed(1), std::string(kPrompt) + " SUB\\*.TXT");
}

}  // namespace
}  // namespace paglet
