// A search and a capture on the real program in tmux: the keys as a
// terminal sends them, the marked page as the terminal shows it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/tmux.h"
#include "support/tmux_fixture.h"

namespace paglet::test {
namespace {

std::string NumberedLines(int count, int needleLine) {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    const std::string number = std::to_string(i);
    text += "Line " + std::string(3 - number.size(), '0') + number;
    // Numbering starts at 1, so a needleLine of 0 gives a text without the needle.
    if (i == needleLine) text += " holds the Needle";
    text += "\n";
  }
  return text;
}

// The parameters of the SGR sequences that open a row of the capture,
// before its first character.
std::vector<std::string> OpeningSgr(const std::string& capture, int row) {
  std::size_t at = 0;
  // Skips row - 1 line breaks, so the capture must hold that many: after a failed find, npos + 1
  // wraps to 0 and the walk would start again at the top.
  for (int r = 1; r < row; ++r) at = capture.find('\n', at) + 1;
  std::vector<std::string> params;
  while (at + 1 < capture.size() && capture[at] == '\x1b' && capture[at + 1] == '[') {
    const std::size_t end = capture.find('m', at);
    // The 2 skips the escape character and the bracket, so ESC[30;45m is kept as 30;45.
    params.push_back(capture.substr(at + 2, end - at - 2));
    at = end + 1;
  }
  return params;
}

class SearchAndCapture : public test::BinaryInTmux {
 protected:
  std::string Command() const {
    return "cd " + ShellQuote(dir.path().string()) + " && " + ShellQuote(PAGLET_BINARY) +
           " notes.txt; exec sleep 60";
  }
  // googletest builds a new fixture for each test, so each starts with an empty folder. As a
  // member it also outlives the tmux session, which is local to the test body.
  TempDir dir;
};

TEST_F(SearchAndCapture, ASearchShowsThePageFoundWithItsLineMarked) {
  dir.Write("notes.txt", NumberedLines(100, 60));
  TmuxSession tmux(Command());
  ASSERT_TRUE(tmux.WaitForText("<More>")) << tmux.Screen();
  tmux.SendText(">");
  ASSERT_TRUE(tmux.WaitForRow(10, "Enter search string: ")) << tmux.Screen();
  // The file has "Needle" with a capital, so this finds it only because the N accepted below makes
  // the search ignore case.
  tmux.SendText("needle");
  tmux.SendKey("Enter");
  ASSERT_TRUE(tmux.WaitForRow(12, "Case sensitive? N")) << tmux.Screen();
  tmux.SendKey("Enter");
  // Page 3 starts with line 47; line 60 is on row 15.
  ASSERT_TRUE(tmux.WaitForRow(2, "Line 047")) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitForText("<More>")) << tmux.Screen();
  const std::vector<std::string> rows = tmux.Rows();
  EXPECT_TRUE(rows[14].starts_with("Line 060 holds the Needle")) << tmux.Screen();
  EXPECT_TRUE(rows[24].starts_with(" Page: 3")) << rows[24];

  const std::string capture = tmux.CaptureWithAttributes();
  const auto marked = OpeningSgr(capture, 15);
  const auto plain = OpeningSgr(capture, 16);
  // Row 15 is black on magenta, and row 16 magenta on black again.
  auto holds = [](const std::vector<std::string>& params, const std::string& code) {
    // Whole parameters are compared, so 45 is not found inside 145. For 30;45 the first part is
    // 30, then at becomes 3 and the part is 45. With no further semicolon end is the size, and at
    // = size + 1 ends the loop.
    for (const std::string& p : params) {
      for (std::size_t at = 0; at <= p.size();) {
        const std::size_t end = std::min(p.find(';', at), p.size());
        if (p.substr(at, end - at) == code) return true;
        at = end + 1;
      }
    }
    return false;
  };
  EXPECT_TRUE(holds(marked, "45")) << ::testing::PrintToString(marked);
  // Either code is enough, since a sequence may set just one of the two colours.
  EXPECT_TRUE(holds(plain, "35") || holds(plain, "40")) << ::testing::PrintToString(plain);
}

TEST_F(SearchAndCapture, ACaptureIsSavedAndThenAppendedTo) {
  dir.Write("notes.txt", NumberedLines(30, 0));
  TmuxSession tmux(Command());
  ASSERT_TRUE(tmux.WaitForText("<More>")) << tmux.Screen();
  tmux.SendText("c");
  ASSERT_TRUE(tmux.WaitForText("Capture: ON")) << tmux.Screen();
  tmux.SendKey("Up");
  tmux.SendText("s");
  ASSERT_TRUE(tmux.WaitForText("File name:")) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitForText("PAGLET.CAP")) << tmux.Screen();
  tmux.SendKey("Enter");
  ASSERT_TRUE(tmux.WaitForText("Capture: OFF")) << tmux.Screen();
  // The end mark in its two encodings: E2 96 A0 is the square in UTF-8, FE the same square in
  // CP437. The saved lines end in CR LF.
  const std::string first = "Line 022\xE2\x96\xA0\r\nLine 023\xE2\x96\xA0\r\n";
  const std::string cp437First = "Line 022\xFE\r\nLine 023\xFE\r\n";
  ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(dir.path() / "PAGLET.CAP"); }));
  const std::string saved = dir.Read("PAGLET.CAP");
  EXPECT_TRUE(saved == cp437First || saved == first) << saved;

  tmux.SendKey("Home");  // the review cursor to row 2: "Line 001"
  tmux.SendText("c");
  ASSERT_TRUE(tmux.WaitForText("Capture: ON")) << tmux.Screen();
  tmux.SendText("s");
  ASSERT_TRUE(tmux.WaitForText("File name:")) << tmux.Screen();
  tmux.SendKey("Enter");
  ASSERT_TRUE(tmux.WaitForText("Append or Overwrite?:")) << tmux.Screen();
  // Enter takes the answer offered, which is to append, as the checks on the file below show.
  tmux.SendKey("Enter");
  ASSERT_TRUE(tmux.WaitForText("Capture: OFF")) << tmux.Screen();
  // The file exists from the first save, so the wait is for it to grow.
  ASSERT_TRUE(Eventually([&] { return dir.Read("PAGLET.CAP").size() > saved.size(); }));
  const std::string appended = dir.Read("PAGLET.CAP");
  EXPECT_TRUE(appended.starts_with(saved)) << "every byte that was there stays";
  EXPECT_EQ(appended.substr(saved.size()).substr(0, 11), " \r\nLine 001") << appended;
  EXPECT_TRUE(tmux.Rows()[24].find("File: notes.txt") != std::string::npos) << tmux.Screen();
}

// A folder anyone may write to, with PAGLET.CAP planted there by another
// user as a link to a file of theirs: the save is refused and the file
// behind the link keeps every byte.
TEST_F(SearchAndCapture, ASaveInASharedFolderNeverWritesThroughAPlantedLink) {
  dir.Write("shared/notes.txt", NumberedLines(30, 0));
  dir.Write("theirs.txt", "their own text\n");
  const std::filesystem::path link = dir.path() / "shared" / "PAGLET.CAP";
  std::filesystem::create_symlink(dir.path() / "theirs.txt", link);
  // lchown changes the owner of the link itself, where chown would follow it to theirs.txt.
  if (lchown(link.c_str(), 65534, 65534) != 0) GTEST_SKIP() << "planting a link takes root";
  // 01777 lets anyone write here, while the sticky bit keeps users from removing each other's
  // files, as in /tmp.
  std::filesystem::permissions(dir.path() / "shared", std::filesystem::perms(01777));
  TmuxSession tmux("cd " + ShellQuote((dir.path() / "shared").string()) + " && " +
                   ShellQuote(PAGLET_BINARY) + " notes.txt; exec sleep 60");
  ASSERT_TRUE(tmux.WaitForText("<More>")) << tmux.Screen();
  tmux.SendText("cs");
  ASSERT_TRUE(tmux.WaitForText("PAGLET.CAP")) << tmux.Screen();
  tmux.SendKey("Enter");
  ASSERT_TRUE(tmux.WaitForText("Append or Overwrite?:")) << tmux.Screen();
  tmux.SendText("o");
  ASSERT_TRUE(tmux.WaitForRow(2, "Disk Error  70")) << tmux.Screen();
  EXPECT_EQ(dir.Read("theirs.txt"), "their own text\n");
  // A save that put a new file in the link's place would spare theirs.txt too, so the link itself
  // is checked as well.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(dir.Read("shared/notes.txt"), NumberedLines(30, 0));
}

}  // namespace
}  // namespace paglet::test
