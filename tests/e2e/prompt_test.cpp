// The file-name prompt and the wildcard picker of the real program in tmux.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/tmux.h"
#include "support/tmux_fixture.h"

namespace paglet::test {
namespace {

// Checks the ways a file name reaches PAGLET, typed at its prompt or given by the shell, by
// driving the program in tmux. Each test fills a TempDir, starts a session with Command and waits
// for expected rows, sending a key only when the screen is ready for it. The prompt is both where
// a start without arguments begins and where leaving the last file ends, so its text is shared.
constexpr const char* kPrompt = "Enter pathname of file to print: ";

class PromptInTmux : public test::BinaryInTmux {
 protected:
  // Starts PAGLET in `dir` with these shell words; its exit status and the
  // terminal's modes are printed once it ends.
  static std::string Command(const TempDir& dir, const std::string& arguments) {
    // The arguments go in unquoted for the shell to split, so a test has to quote whatever must
    // arrive whole.
    return "cd " + ShellQuote(dir.path().string()) + " && " + ShellQuote(PAGLET_BINARY) + " " +
           arguments + "; echo EXIT=$?; stty -a; exec sleep 60";
  }
};

TEST_F(PromptInTmux, NoArgumentsShowTheVersionAndThePromptAndEscapeLeaves) {
  TempDir dir;
  TmuxSession tmux(Command(dir, ""));
  ASSERT_TRUE(tmux.WaitForRow(1, kPrompt)) << tmux.Screen();
  EXPECT_TRUE(tmux.WaitForText("PAGLET - Version 2.72")) << tmux.Screen();
  // The hint has 41 characters; centred on 80 columns it leaves 19 blanks on its left.
  EXPECT_TRUE(
      tmux.WaitForRow(25, std::string(19, ' ') + "Enter \"?\" to display a directory listing."))
      << tmux.Screen();

  tmux.SendKey("Escape");
  ASSERT_TRUE(tmux.WaitForText("EXIT=0")) << tmux.Screen();
  EXPECT_FALSE(tmux.alternateScreen());
  EXPECT_EQ(CookedModesMissing(tmux.Screen()), std::vector<std::string>{}) << tmux.Screen();
}

TEST_F(PromptInTmux, ANameTypedInLowerCaseOpens) {
  TempDir dir;
  dir.Write("NOTES.TXT", "the notes\n");
  TmuxSession tmux(Command(dir, ""));
  ASSERT_TRUE(tmux.WaitForRow(1, kPrompt)) << tmux.Screen();
  tmux.SendText("notes.txt");
  tmux.SendKey("Enter");
  ASSERT_TRUE(tmux.WaitForRow(2, "the notes")) << tmux.Screen();
  // The bottom line shows the name as it is on disk, not as it was typed.
  EXPECT_EQ(tmux.Rows()[24].substr(46, 12), "NOTES.TXT   ");
}

TEST_F(PromptInTmux, AQuotedWildcardWalksThroughItsMatches) {
  TempDir dir;
  dir.Write("A.TXT", "first file\n");
  dir.Write("B.TXT", "second file\n");
  dir.Write("C.DOC", "not offered\n");
  // The single quotes keep the shell from expanding the pattern, so PAGLET does the matching
  // itself.
  TmuxSession tmux(Command(dir, "'*.TXT'"));
  ASSERT_TRUE(tmux.WaitForRow(4, "A.TXT")) << tmux.Screen();
  EXPECT_TRUE(tmux.WaitForRow(2, "This file?: Y")) << tmux.Screen();

  tmux.SendKey("n");
  ASSERT_TRUE(tmux.WaitForRow(4, "B.TXT       ")) << tmux.Screen();
  tmux.SendKey("y");
  ASSERT_TRUE(tmux.WaitForRow(2, "second file")) << tmux.Screen();

  tmux.SendKey("Escape");  // Leaving B.TXT finds no further match: the prompt.
  ASSERT_TRUE(tmux.WaitForRow(1, std::string(kPrompt) + "*.TXT")) << tmux.Screen();
}

TEST_F(PromptInTmux, AnAbsoluteHostPathOpens) {
  TempDir dir;
  // The file lies outside the current folder, so its full path is needed to reach it; the bottom
  // line then shows the last part alone.
  TempDir elsewhere;
  const std::string file = elsewhere.Write("far.txt", "from far away\n").string();
  TmuxSession tmux(Command(dir, ShellQuote(file)));
  ASSERT_TRUE(tmux.WaitForRow(2, "from far away")) << tmux.Screen();
  EXPECT_EQ(tmux.Rows()[24].substr(46, 12), "far.txt     ");
}

}  // namespace
}  // namespace paglet::test
