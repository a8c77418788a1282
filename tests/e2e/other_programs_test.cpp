// Text from other programs, with the real program in tmux as their pager:
// man's overstrike shown bold, git's colours shown as colours, and no
// escape sequence reaching the terminal as text.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/tmux.h"
#include "support/tmux_fixture.h"

namespace paglet::test {
namespace {

// The foreground tmux reports for each cell of one row of the capture (an
// SGR code such as 35 or 95, 39 for the default), the SGR state carried
// over the rows before it.
std::vector<int> Foregrounds(const std::string& capture, int row) {
  std::vector<int> colours;
  int fg = 39;
  int at = 1;
  for (std::size_t i = 0; i < capture.size();) {
    if (capture[i] == '\n') {
      ++at;
      ++i;
    } else if (capture[i] == '\x1b' && capture.compare(i + 1, 1, "[") == 0) {
      const std::size_t end = capture.find('m', i);
      if (end == std::string::npos) break;
      std::string parameters = capture.substr(i + 2, end - i - 2) + ";";
      for (std::size_t from = 0, to; (to = parameters.find(';', from)) != std::string::npos;
           from = to + 1) {
        const int n = std::atoi(parameters.substr(from, to - from).c_str());
        if (n == 0 || n == 39 || (n >= 30 && n <= 37) || (n >= 90 && n <= 97)) fg = n == 0 ? 39 : n;
      }
      i = end + 1;
    } else {
      if (at == row) colours.push_back(fg);
      const auto byte = static_cast<unsigned char>(capture[i]);
      i += byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    }
  }
  return colours;
}

// The 1-based row that begins with `text`, or 0.
int RowStarting(const TmuxSession& tmux, const std::string& text) {
  const std::vector<std::string> rows = tmux.Rows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].starts_with(text)) return static_cast<int>(i) + 1;
  }
  return 0;
}

bool NoSequenceAsText(const std::vector<std::string>& rows) {
  for (const std::string& row : rows) {
    if (row.find("[m") != std::string::npos || row.find("[3") != std::string::npos) return false;
  }
  return true;
}

class OtherProgramsInTmux : public test::BinaryInTmux {
 protected:
};

// Bold is the text colour + 8: magenta becomes light magenta.
TEST_F(OtherProgramsInTmux, ManShowsItsHeadingsBold) {
  if (std::system("man -w ls >/dev/null 2>&1") != 0) GTEST_SKIP() << "no manual page for ls";
  TmuxSession tmux("MANWIDTH=80 PAGER=" + ShellQuote(PAGLET_BINARY) + " man ls; exec sleep 60");
  ASSERT_TRUE(tmux.WaitForText("<More>")) << tmux.Screen();
  const int row = RowStarting(tmux, "NAME");
  ASSERT_GT(row, 1) << tmux.Screen();
  EXPECT_TRUE(tmux.Rows()[static_cast<std::size_t>(row - 1)].starts_with("NAME\u25A0 "))
      << tmux.Screen();
  const std::vector<int> colours = Foregrounds(tmux.CaptureWithAttributes(), row);
  ASSERT_GE(colours.size(), 5u);
  EXPECT_EQ(std::vector<int>(colours.begin(), colours.begin() + 4), std::vector<int>(4, 95));
  EXPECT_EQ(colours[4], 35) << "the end mark in the text's own colour";
  EXPECT_TRUE(NoSequenceAsText(tmux.Rows())) << tmux.Screen();
  tmux.SendKey("Escape");
}

// The yellow of git (ANSI 33) is DOS brown, which the terminal shows as
// yellow.
TEST_F(OtherProgramsInTmux, GitLogShowsColouredHashes) {
  if (std::system("git --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "git is not installed";
  TempDir dir;
  const std::string at = "cd " + ShellQuote(dir.path().string()) + " && ";
  const std::string commit = "git -c user.name=t -c user.email=t@t commit -q --allow-empty -m ";
  ASSERT_EQ(std::system((at + "git init -q && " + commit + "one && " + commit + "two").c_str()), 0);
  TmuxSession tmux(at + "git -c core.pager=" + ShellQuote(PAGLET_BINARY) + " log; exec sleep 60");
  ASSERT_TRUE(tmux.WaitForText("<End of File>")) << tmux.Screen();
  ASSERT_TRUE(tmux.Rows()[1].starts_with("commit ")) << tmux.Screen();
  const std::vector<int> colours = Foregrounds(tmux.CaptureWithAttributes(), 2);
  ASSERT_GE(colours.size(), 47u);
  EXPECT_EQ(std::vector<int>(colours.begin(), colours.begin() + 47), std::vector<int>(47, 33));
  EXPECT_TRUE(NoSequenceAsText(tmux.Rows())) << tmux.Screen();
  tmux.SendKey("Escape");
}

}  // namespace
}  // namespace paglet::test
