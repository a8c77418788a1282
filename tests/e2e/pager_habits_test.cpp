// What a shell user expects of a pager, with the real program in tmux: a
// compressed file shown as its text, Ctrl+Z and fg, a terminal that cannot
// place the cursor.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/compressed.h"
#include "support/temp_dir.h"
#include "support/tmux.h"
#include "support/tmux_fixture.h"

namespace paglet::test {
namespace {

constexpr const char* kPrompt = "Enter pathname of file to print: ";

std::string Lines(int n) {
  std::string text;
  for (int i = 1; i <= n; ++i) text += "line " + std::to_string(i) + "\n";
  return text;
}

class PagerHabitsInTmux : public test::BinaryInTmux {
 protected:
  // A shell line in `dir` with PAGLET as "paglet"; its exit status is
  // printed once it ends.
  static std::string Command(const TempDir& dir, const std::string& line) {
    return "cd " + ShellQuote(dir.path().string()) + " && paglet() { " + ShellQuote(PAGLET_BINARY) +
           " \"$@\"; }; " + line + "; echo EXIT=$?; exec sleep 60";
  }
};

TEST_F(PagerHabitsInTmux, ACompressedFileShowsItsTextUnderItsName) {
  TempDir dir;
  dir.Write("notes.txt.gz", Compressed(Compression::Gzip, Lines(30)));
  TmuxSession tmux(Command(dir, "paglet notes.txt.gz"));
  ASSERT_TRUE(tmux.WaitForRow(2, "line 1")) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitForRow(24, "line 23")) << tmux.Screen();
  EXPECT_EQ(tmux.Rows()[24].substr(46, 12), "notes.txt.gz") << tmux.Screen();
  tmux.SendKey("Escape");
  ASSERT_TRUE(tmux.WaitForRow(1, kPrompt)) << tmux.Screen();
  tmux.SendKey("Escape");
  EXPECT_TRUE(tmux.WaitForText("EXIT=0")) << tmux.Screen();
}

// The job is a shell that started PAGLET, as man or git would be: the
// whole group stops, the shell gets a sane terminal, and fg brings the
// screen back as it was.
TEST_F(PagerHabitsInTmux, CtrlZStopsTheJobAndFgDrawsTheScreenAgain) {
  TempDir dir;
  dir.Write("notes.txt", Lines(30));
  const std::string job =
      "sh -c " + ShellQuote(std::string(PAGLET_BINARY) + " notes.txt; echo PAGLET_EXIT=$?");
  TmuxSession tmux("cd " + ShellQuote(dir.path().string()) + " && exec bash --norc --noprofile -i");
  tmux.SendText(job);
  tmux.SendKey("Enter");
  ASSERT_TRUE(tmux.WaitForRow(24, "line 23")) << tmux.Screen();
  tmux.SendKey("C-z");
  ASSERT_TRUE(tmux.WaitForText("Stopped")) << tmux.Screen();
  EXPECT_FALSE(tmux.alternateScreen());
  tmux.SendText("stty -a; fg");
  tmux.SendKey("Enter");
  ASSERT_TRUE(tmux.WaitForRow(24, "line 23")) << tmux.Screen();
  EXPECT_TRUE(tmux.WaitForRow(1, " ? <> . 1-9")) << tmux.Screen();
  EXPECT_TRUE(tmux.WaitForText("<More>")) << tmux.Screen();
  tmux.SendKey("Enter");  // The keys are still PAGLET's.
  ASSERT_TRUE(tmux.WaitForRow(2, "line 24")) << tmux.Screen();
  tmux.SendKey("Escape");
  ASSERT_TRUE(tmux.WaitForRow(1, kPrompt)) << tmux.Screen();
  tmux.SendKey("Escape");
  EXPECT_TRUE(tmux.WaitForText("PAGLET_EXIT=0")) << tmux.Screen();
}

TEST_F(PagerHabitsInTmux, ATerminalThatCannotPlaceTheCursorGetsTheTextCopied) {
  TempDir dir;
  dir.Write("notes.txt", "first line\nsecond line\n");
  TmuxSession tmux(Command(dir, "paglet notes.txt; echo COPIED=$?; paglet"),
                   {.env = {"TERM=dumb"}});
  ASSERT_TRUE(tmux.WaitForText("EXIT=2")) << tmux.Screen();
  const std::string screen = tmux.Screen();
  EXPECT_NE(screen.find("paglet: TERM=dumb cannot place the cursor; copying the text\nfirst "
                        "line\nsecond line\nCOPIED=0"),
            std::string::npos)
      << screen;
  EXPECT_NE(screen.find("cannot place the cursor\nEXIT=2"), std::string::npos) << screen;
}

}  // namespace
}  // namespace paglet::test
