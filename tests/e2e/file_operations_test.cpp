// The file operations, the editor and the listing in a real terminal: what
// they change on disk, and the terminal handed to a shell or an editor and
// taken back.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"
#include "support/tmux.h"
#include "support/tmux_fixture.h"

namespace paglet::test {
namespace {

class FileOperationsInTmux : public test::BinaryInTmux {
 protected:
  void SetUp() override {
    BinaryInTmux::SetUp();
    if (IsSkipped()) return;
    dir.Write("notes.txt", "first line\nsecond line\n");
  }
  // Runs PAGLET in the folder with `arguments`, then shows its exit status
  // and the terminal's modes.
  std::string Command(const std::string& arguments) const {
    return "cd " + ShellQuote(dir.path().string()) + " && " + Paglet() + " " + arguments +
           "; echo EXIT=$?; stty -a; exec sleep 60";
  }
  static bool Menu(const TmuxSession& tmux) { return tmux.WaitForText("(C/D/L/R/S/V):"); }

  TempDir dir;
};

TEST_F(FileOperationsInTmux, ACopyAndARenameChangeTheDisk) {
  TmuxSession tmux(Command("notes.txt"));
  ASSERT_TRUE(tmux.WaitForText("<End of File>")) << tmux.Screen();
  tmux.SendKey("O");
  ASSERT_TRUE(Menu(tmux)) << tmux.Screen();
  tmux.SendKey("c");
  ASSERT_TRUE(tmux.WaitForText("Enter new filespec:")) << tmux.Screen();
  tmux.SendText("copy.txt");
  tmux.SendKey("Enter");
  ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(dir.path() / "copy.txt"); }));
  ASSERT_TRUE(Menu(tmux)) << tmux.Screen();
  EXPECT_EQ(dir.Read("copy.txt"), dir.Read("notes.txt"));

  tmux.SendKey("r");
  ASSERT_TRUE(tmux.WaitForText("New file name:")) << tmux.Screen();
  tmux.SendText("renamed.txt");
  tmux.SendKey("Enter");
  ASSERT_TRUE(tmux.WaitForText("File:  RENAMED.TXT")) << tmux.Screen();
  EXPECT_TRUE(tmux.WaitForRow(2, "first line")) << tmux.Screen();
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "notes.txt"));
  EXPECT_EQ(dir.Read("RENAMED.TXT"), "first line\nsecond line\n");
}

// "/body" and Enter in one burst at a page end open the dialog and ask to
// delete; the Y and Enter behind them are thrown away, and the question
// waits for a key pressed after it shows.
TEST_F(FileOperationsInTmux, KeysTypedAheadNeverAnswerTheDeleteQuestion) {
  const std::string before = dir.Read("notes.txt");
  TmuxSession tmux(Command("notes.txt"));
  ASSERT_TRUE(tmux.WaitForText("<End of File>")) << tmux.Screen();
  tmux.SendKeys({"/", "b", "o", "d", "y", "Enter"});
  // "/" speaks the key line first, a pause at every blank in it.
  ASSERT_TRUE(tmux.WaitForText("(Y/N):", std::chrono::seconds(15))) << tmux.Screen();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_TRUE(tmux.WaitForText("(Y/N):")) << tmux.Screen();
  ASSERT_TRUE(std::filesystem::exists(dir.path() / "notes.txt"));
  EXPECT_EQ(dir.Read("notes.txt"), before);
  tmux.SendKey("n");
  ASSERT_TRUE(Menu(tmux)) << tmux.Screen();
  EXPECT_EQ(dir.Read("notes.txt"), before);
}

TEST_F(FileOperationsInTmux, TheShellGetsTheTerminalUntilExit) {
  TmuxSession tmux(Command("notes.txt"), TmuxOptions{80, 25, {"SHELL=/bin/sh", "PS1=shell$ "}});
  ASSERT_TRUE(tmux.WaitForText("<End of File>")) << tmux.Screen();
  tmux.SendKey("O");
  ASSERT_TRUE(Menu(tmux)) << tmux.Screen();
  tmux.SendKey("S");
  ASSERT_TRUE(tmux.WaitForText("shell$")) << tmux.Screen();
  const std::vector<std::string> rows = tmux.Rows();
  std::size_t hint = rows.size();
  std::size_t prompt = rows.size();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (hint == rows.size() && rows[i].starts_with("Enter \"exit\" to return to PAGLET")) hint = i;
    if (prompt == rows.size() && rows[i].starts_with("shell$")) prompt = i;
  }
  EXPECT_LT(hint, prompt) << tmux.Screen();
  // The shell has the terminal in its normal mode.
  tmux.SendText("stty -a > modes.txt");
  tmux.SendKey("Enter");
  tmux.SendText("exit");
  tmux.SendKey("Enter");
  ASSERT_TRUE(Menu(tmux)) << tmux.Screen();
  EXPECT_TRUE(tmux.WaitForRow(2, "first line")) << tmux.Screen();
  EXPECT_EQ(CookedModesMissing(dir.Read("modes.txt")), std::vector<std::string>{});
  tmux.SendKey("Escape");
  ASSERT_TRUE(tmux.WaitForText("<End of File>")) << tmux.Screen();
  tmux.SendKey("Escape");
  ASSERT_TRUE(tmux.WaitForRow(1, "Enter pathname of file to print: ")) << tmux.Screen();
  tmux.SendKey("Escape");
  ASSERT_TRUE(tmux.WaitForText("EXIT=0")) << tmux.Screen();
  EXPECT_EQ(CookedModesMissing(tmux.Screen()), std::vector<std::string>{}) << tmux.Screen();
}

TEST_F(FileOperationsInTmux, AnEditorChangesTheFileAndTheChangeIsShown) {
  const std::filesystem::path editor =
      dir.Write("editor.sh", "#!/bin/sh\nprintf 'written by the editor\\n' > \"$1\"\n");
  std::filesystem::permissions(editor, std::filesystem::perms::owner_all);
  TmuxSession tmux(Command("notes.txt"));
  ASSERT_TRUE(tmux.WaitForText("<End of File>")) << tmux.Screen();
  tmux.SendKey("E");
  ASSERT_TRUE(tmux.WaitForText("Enter pathname of text editor:")) << tmux.Screen();
  tmux.SendText(editor.string());
  tmux.SendKey("Enter");
  EXPECT_TRUE(tmux.WaitForRow(2, "written by the editor")) << tmux.Screen();
  EXPECT_TRUE(tmux.WaitForRow(1, " ? <> . 1-9")) << tmux.Screen();
  EXPECT_EQ(dir.Read("notes.txt"), "written by the editor\n");
}

// A viewed file that, run, leaves ran.txt behind.
void Executable(const TempDir& dir, const std::string& name) {
  const std::filesystem::path path = dir.Write(name, "#!/bin/sh\necho ran > ran.txt\n");
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

// The delete field holds the N it shows and the rename field starts empty:
// keys that take over a field's text take no "Y".
TEST_F(FileOperationsInTmux, NoKeyButATypedYesDeletesAndNoNameIsOffered) {
  const std::string before = dir.Read("notes.txt");
  TmuxSession tmux(Command("notes.txt"));
  ASSERT_TRUE(tmux.WaitForText("<End of File>")) << tmux.Screen();
  tmux.SendKey("O");
  ASSERT_TRUE(Menu(tmux)) << tmux.Screen();
  for (const std::vector<std::string>& answer :
       {std::vector<std::string>{"Right", "Enter"}, std::vector<std::string>{"IC", "Enter"}}) {
    SCOPED_TRACE(answer[0]);
    tmux.SendKey("d");
    ASSERT_TRUE(tmux.WaitForText("Delete notes.txt? (Y/N):  N")) << tmux.Screen();
    tmux.SendKeys(answer);
    ASSERT_TRUE(Menu(tmux)) << tmux.Screen();
    EXPECT_EQ(dir.Read("notes.txt"), before);
  }
  tmux.SendKey("r");
  ASSERT_TRUE(tmux.WaitForText("New file name:")) << tmux.Screen();
  tmux.SendKeys({"Right", "Enter"});
  ASSERT_TRUE(tmux.WaitFor([](const std::vector<std::string>& rows) {
    return std::none_of(rows.begin(), rows.end(), [](const std::string& row) {
      return row.find("New file name:") != std::string::npos;
    });
  })) << tmux.Screen();
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"notes.txt"});
  EXPECT_EQ(dir.Read("notes.txt"), before);
}

// E and Enter come in one burst, where the command line would be the file's
// own name.
TEST_F(FileOperationsInTmux, EnterAtAnEmptyEditorPromptRunsNothing) {
  Executable(dir, "tool.sh");
  const std::string before = dir.Read("tool.sh");
  TmuxSession tmux(Command("tool.sh"));
  ASSERT_TRUE(tmux.WaitForText("<End of File>")) << tmux.Screen();
  tmux.SendKeys({"E", "Enter"});
  // Nothing was taken as the editor: it is asked for again, and what is
  // typed there shows that the Enter before has been answered.
  tmux.SendKey("E");
  tmux.SendText("x");
  ASSERT_TRUE(tmux.WaitForRow(10, "Enter pathname of text editor: x")) << tmux.Screen();
  tmux.SendKey("BSpace");
  ASSERT_TRUE(tmux.WaitForRow(10, "Enter pathname of text editor:  ")) << tmux.Screen();
  tmux.SendKey("Escape");
  ASSERT_TRUE(tmux.WaitForRow(2, "#!/bin/sh")) << tmux.Screen();
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "ran.txt"));
  EXPECT_EQ(dir.Read("tool.sh"), before);
}

// Piped text is viewed as STDIN; a file of that name in the folder is not
// deleted, renamed or run as the editor's file.
TEST_F(FileOperationsInTmux, PipedTextIsNotAFileOnDisk) {
  std::filesystem::remove(dir.path() / "notes.txt");
  Executable(dir, "STDIN");
  const std::string before = dir.Read("STDIN");
  TmuxSession tmux("cd " + ShellQuote(dir.path().string()) + " && printf 'kept line\\n' | " +
                   Paglet() + " /true; exec sleep 60");
  ASSERT_TRUE(tmux.WaitForRow(2, "kept line")) << tmux.Screen();
  tmux.SendKeys({"O", "d"});
  ASSERT_TRUE(tmux.WaitForText("Not a file on disk.")) << tmux.Screen();
  tmux.SendKeys({"y", "Escape"});
  // The key line is back once the dialog has closed.
  ASSERT_TRUE(tmux.WaitForRow(1, " ? <> . 1-9")) << tmux.Screen();
  tmux.SendKeys({"O", "r"});
  ASSERT_TRUE(tmux.WaitForText("Not a file on disk.")) << tmux.Screen();
  tmux.SendKeys({"x", "Escape"});
  ASSERT_TRUE(tmux.WaitForRow(1, " ? <> . 1-9")) << tmux.Screen();
  tmux.SendKey("E");
  ASSERT_TRUE(tmux.WaitForRow(10, "Not a file on disk.")) << tmux.Screen();
  tmux.SendKey("Enter");
  ASSERT_TRUE(tmux.WaitForRow(2, "kept line")) << tmux.Screen();
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"STDIN"});
  EXPECT_EQ(dir.Read("STDIN"), before);
}

TEST_F(FileOperationsInTmux, AListingFromThePromptViewsThePickedName) {
  dir.Write("other.txt", "the other file\n");
  TmuxSession tmux(Command(""));
  ASSERT_TRUE(tmux.WaitForRow(1, "Enter pathname of file to print: ")) << tmux.Screen();
  tmux.SendText("?");
  tmux.SendKey("Enter");
  ASSERT_TRUE(tmux.WaitForText("Enter directory to list:")) << tmux.Screen();
  tmux.SendKey("Enter");
  ASSERT_TRUE(tmux.WaitForText("Press cursor arrows or <ENTER>.")) << tmux.Screen();
  EXPECT_TRUE(tmux.WaitForRow(2, "NOTES.TXT      OTHER.TXT")) << tmux.Screen();
  tmux.SendKey("Right");
  tmux.SendKey("Enter");
  EXPECT_TRUE(tmux.WaitForRow(2, "the other file")) << tmux.Screen();
  EXPECT_TRUE(tmux.WaitForText("File:  OTHER.TXT")) << tmux.Screen();
}

}  // namespace
}  // namespace paglet::test
