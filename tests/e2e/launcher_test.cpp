// The launcher's answers to a shell's habits, with the real program in tmux:
// a glob, a pipe, a long host path typed at the prompt.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/tmux.h"
#include "support/tmux_fixture.h"

namespace paglet::test {
namespace {

constexpr const char* kPrompt = "Enter pathname of file to print: ";

class LauncherInTmux : public test::BinaryInTmux {
 protected:
  // A shell line in `dir` with PAGLET as "paglet"; its exit status and the
  // terminal's modes are printed once it ends.
  static std::string Command(const TempDir& dir, const std::string& line) {
    return "cd " + ShellQuote(dir.path().string()) + " && paglet() { " + ShellQuote(PAGLET_BINARY) +
           " \"$@\"; }; " + line + "; echo EXIT=$?; stty -a; exec sleep 60";
  }
};

TEST_F(LauncherInTmux, AGlobOfThreeFilesIsWalkedInOrder) {
  TempDir dir;
  dir.Write("a.txt", "first file\n");
  dir.Write("b.txt", "second file\n");
  dir.Write("c.txt", "third file\n");
  TmuxSession tmux(Command(dir, "paglet -n -r *.txt"));
  ASSERT_TRUE(tmux.WaitForRow(4, "a.txt       ")) << tmux.Screen();
  EXPECT_TRUE(tmux.WaitForRow(2, "This file?: Y")) << tmux.Screen();
  tmux.SendKey("y");
  ASSERT_TRUE(tmux.WaitForRow(2, "first file")) << tmux.Screen();
  EXPECT_EQ(tmux.Rows()[1].substr(0, 11), "first file ");  // With -r there is no line-end mark.
  tmux.SendKey("Escape");                                  // Leaving it offers the next.
  ASSERT_TRUE(tmux.WaitForRow(4, "b.txt       ")) << tmux.Screen();
  tmux.SendKey("n");
  ASSERT_TRUE(tmux.WaitForRow(4, "c.txt       ")) << tmux.Screen();
  tmux.SendKey("Enter");
  ASSERT_TRUE(tmux.WaitForRow(2, "third file")) << tmux.Screen();
  tmux.SendKey("Escape");  // Leaving the last brings the prompt, offering it again.
  ASSERT_TRUE(tmux.WaitForRow(1, std::string(kPrompt) + "c.txt")) << tmux.Screen();
  tmux.SendKey("Escape");
  ASSERT_TRUE(tmux.WaitForText("EXIT=0")) << tmux.Screen();
}

// After "--" a name that looks like option letters is a name: the file is
// viewed with every setting as it was, not the version screen with R and F
// switched.
TEST_F(LauncherInTmux, ANameAfterTheEndOfOptionsIsViewedNotTakenAsLetters) {
  TempDir dir;
  dir.Write("-rf.txt", "not options\n");
  TmuxSession tmux(Command(dir, "paglet -- -rf.txt"));
  ASSERT_TRUE(tmux.WaitForRow(2, "not options\xE2\x96\xA0")) << tmux.Screen();
  EXPECT_TRUE(tmux.WaitForText("File:  -rf.txt")) << tmux.Screen();
  tmux.SendKey("Escape");
  ASSERT_TRUE(tmux.WaitForRow(1, std::string(kPrompt) + "-rf.txt")) << tmux.Screen();
  tmux.SendKey("Escape");
  ASSERT_TRUE(tmux.WaitForText("EXIT=0")) << tmux.Screen();
  EXPECT_EQ(dir.Read("-rf.txt"), "not options\n");
}

TEST_F(LauncherInTmux, APipeIsPagedAsItArrivesAndLeft) {
  TempDir dir;
  TmuxSession tmux(
      Command(dir,
              "(printf 'line %s\\n' $(seq 1 30); sleep 1; printf 'line %s\\n' $(seq 31 50)) | "
              "paglet"));
  // The first page as soon as it is there, keys from the terminal.
  ASSERT_TRUE(tmux.WaitForRow(2, "line 1")) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitForRow(24, "line 23")) << tmux.Screen();
  EXPECT_EQ(tmux.Rows()[24].substr(46, 12), "STDIN       ");
  // A key while the page is written would be one of its own.
  ASSERT_TRUE(tmux.WaitForText("<More>")) << tmux.Screen();
  tmux.SendKey("C-NPage");  // It waits for the input's end.
  ASSERT_TRUE(tmux.WaitForRow(2, "line 47")) << tmux.Screen();
  EXPECT_TRUE(tmux.WaitForText("<End of File>")) << tmux.Screen();
  EXPECT_TRUE(tmux.WaitForText("Len: 0K")) << tmux.Screen();
  tmux.SendKey("Escape");
  ASSERT_TRUE(tmux.WaitForRow(1, std::string(kPrompt) + "STDIN")) << tmux.Screen();
  tmux.SendKey("Enter");  // This views it again from its start.
  ASSERT_TRUE(tmux.WaitForRow(2, "line 1")) << tmux.Screen();
  tmux.SendKey("Escape");
  tmux.SendKey("Escape");
  ASSERT_TRUE(tmux.WaitForText("EXIT=0")) << tmux.Screen();
  EXPECT_EQ(CookedModesMissing(tmux.Screen()), std::vector<std::string>{}) << tmux.Screen();
}

TEST_F(LauncherInTmux, APipeThatNeverSendsIsLeftWithEscape) {
  TempDir dir;
  // The shell waits for the writer too; PAGLET's own end is told apart.
  TmuxSession tmux(Command(dir, "sleep 600 | { paglet; echo PAGLET_EXIT=$?; }"));
  ASSERT_TRUE(tmux.WaitForText("File:  STDIN")) << tmux.Screen();
  tmux.SendKey("Escape");
  ASSERT_TRUE(tmux.WaitForRow(1, std::string(kPrompt) + "STDIN")) << tmux.Screen();
  tmux.SendKey("Escape");
  ASSERT_TRUE(tmux.WaitForText("PAGLET_EXIT=0")) << tmux.Screen();
}

TEST_F(LauncherInTmux, ALongHostPathTypedAtThePromptOpens) {
  TempDir dir;
  const std::string folder = "a-long-folder-name/another-long-folder-name";
  dir.Write(folder + "/notes.txt", "found it\n");
  TmuxSession tmux(Command(dir, "paglet"));
  ASSERT_TRUE(tmux.WaitForRow(1, kPrompt)) << tmux.Screen();
  const std::string path = (dir.path() / folder / "notes.txt").string();
  ASSERT_GT(path.size(), 40u);
  tmux.SendText(path);
  // The field scrolls: its 40 columns show the end of what is typed.
  ASSERT_TRUE(tmux.WaitForRow(1, std::string(kPrompt) + path.substr(path.size() - 39)))
      << tmux.Screen();
  tmux.SendKey("Enter");
  ASSERT_TRUE(tmux.WaitForRow(2, "found it")) << tmux.Screen();
}

}  // namespace
}  // namespace paglet::test
