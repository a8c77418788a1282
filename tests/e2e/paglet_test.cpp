// PAGLET itself: the launcher's answers, and the real program in tmux.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/tmux.h"

namespace paglet::test {
namespace {

// Runs the built PAGLET in two ways: through a shell pipe, where output and exit status are
// compared, and inside tmux, where the drawn screen is read back after real keys. RunQuietly
// serves the first kind and returns what it learned as one value. The tmux tests go in steps:
// write files to a TempDir, start the session, wait for an expected screen and then send the next
// key, because a key sent early could meet a screen that is not ready for it. The fixtures skip
// their tests when the program or tmux is absent.
struct Finished {
  std::string out;
  int status = -1;
};

// Reads the command's standard output to its end, then collects its status. Standard error is not
// captured unless the command line redirects it with 2>&1.
Finished RunQuietly(const std::string& command) {
  Finished f;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return f;
  std::array<char, 4096> buffer{};
  // The byte count from fread is what gets appended, so zero bytes survive; the test that copies
  // all 256 byte values relies on it.
  std::size_t n = 0;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) f.out.append(buffer.data(), n);
  const int raw = pclose(pipe);
  // pclose gives a wait status, not the exit code, so it has to be unpacked. Death by a signal has
  // no exit code and becomes -1, as does a pipe that could not be opened.
  f.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return f;
}

// Quoted so that a build path with blanks stays one word in the shell commands put together from
// it.
std::string Paglet() { return ShellQuote(PAGLET_BINARY); }

std::string NumberedLines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    const std::string number = std::to_string(i);
    text += "Line " + std::string(3 - number.size(), '0') + number + "\n";
  }
  return text;
}

class PagletBinary : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(PAGLET_BINARY)) GTEST_SKIP() << "paglet is not built";
  }
};

class PagletInTmux : public PagletBinary {
 protected:
  void SetUp() override {
    // A skip in the base SetUp returns from that function alone, so IsSkipped has to be asked
    // before going on to look for tmux.
    PagletBinary::SetUp();
    if (!IsSkipped() && !TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  }
};

TEST_F(PagletBinary, HelpAndVersionAnswerOnStandardOutputWhereverTheyStand) {
  const Finished version = RunQuietly(Paglet() + " --version </dev/null 2>&1");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "PAGLET 2.72\n");
  // Beside a name that does not exist, and before DOS letters that would
  // otherwise turn help mode on, --help gives the help alone: nothing is
  // viewed or printed.
  for (const char* args : {" --help", " missing.txt --help", " --help -lp notes.txt"}) {
    const Finished help = RunQuietly(Paglet() + args + " </dev/null 2>&1");
    EXPECT_EQ(help.status, 0) << args;
    EXPECT_TRUE(help.out.starts_with("Usage: paglet")) << args << help.out;
  }
  // A write error is no success.
  for (const char* option : {" --help", " --version"}) {
    // Writes to /dev/full fail for lack of space. The redirections belong to PAGLET alone, so the
    // shell's echo still reaches the pipe with the status.
    EXPECT_EQ(RunQuietly(Paglet() + option + " >/dev/full 2>/dev/null; echo $?").out, "1\n");
  }
}

TEST_F(PagletBinary, AnUnknownLongOptionIsAnErrorWithAHint) {
  // The order of the redirections matters: 2>&1 first points standard error at the pipe, then
  // standard output alone goes to /dev/null. The text compared is therefore what went to standard
  // error.
  const Finished bogus = RunQuietly(Paglet() + " --bogus notes.txt 2>&1 >/dev/null </dev/null");
  EXPECT_EQ(bogus.status, 2);
  EXPECT_EQ(bogus.out,
            "paglet: unknown option '--bogus'\nTry 'paglet --help' for more information.\n");
}

// As pagers do, PAGLET gives an output that is not a terminal the file, or
// the input, unchanged, and tells of the names that are not there.
TEST_F(PagletBinary, AnOutputThatIsNoTerminalGetsTheFilesUnchanged) {
  TempDir dir;
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  bytes += "\r\nlast line without an end";
  dir.Write("a.bin", bytes);
  dir.Write("b.txt", "second\n");
  const std::string in = "cd " + ShellQuote(dir.path().string()) + " && ";
  const Finished copied = RunQuietly(in + Paglet() + " -n a.bin b.txt | cat");
  EXPECT_EQ(copied.status, 0);
  // Nothing is put between the files: "second" follows directly on "without an end".
  EXPECT_EQ(copied.out, bytes + "second\n");
  const Finished piped = RunQuietly(in + "cat a.bin | " + Paglet() + " | cat");
  EXPECT_EQ(piped.out, bytes);
  // A pipeline has the status of its last command, here cat, so PAGLET's own status is printed by
  // echo inside the parentheses. The missing name makes it 1, yet b.txt is still copied.
  const Finished missing =
      RunQuietly(in + "(" + Paglet() + " gone.txt b.txt; echo \"status $?\") 2>&1 | cat");
  EXPECT_EQ(missing.out, "paglet: gone.txt: No such file or directory\nsecond\nstatus 1\n");
}

TEST_F(PagletBinary, TheDebianPackageHoldsTheProgramItsHelpAndItsManualPage) {
  if (RunQuietly("command -v cpack && command -v dpkg-deb").status != 0)
    GTEST_SKIP() << "cpack or dpkg-deb is not installed";
  TempDir out;
  const std::string build = std::filesystem::path(PAGLET_BINARY).parent_path().string();
  const Finished made =
      RunQuietly("cpack -G DEB --config " + ShellQuote(build + "/CPackConfig.cmake") + " -B " +
                 ShellQuote(out.path().string()) + " 2>&1");
  ASSERT_EQ(made.status, 0) << made.out;
  // The glob stands outside the quotes so that the shell expands it. awk keeps the sixth column of
  // the listing, the path, and grep drops the folders, whose paths end in a slash.
  const Finished listed = RunQuietly("dpkg-deb -c " + ShellQuote(out.path().string()) +
                                     "/paglet_2.72_*.deb | awk '{print $6}' | grep -v '/$'");
  EXPECT_EQ(listed.out,
            "./usr/bin/paglet\n./usr/share/doc/paglet/changelog.gz\n"
            "./usr/share/doc/paglet/copyright\n./usr/share/man/man1/paglet.1.gz\n"
            "./usr/share/paglet/paglet.doc\n");
  // The contents have been compared by now, so a machine without lintian leaves out just the last
  // check.
  if (RunQuietly("command -v lintian").status != 0) GTEST_SKIP() << "lintian is not installed";
  // Its errors are lines that begin "E:"; warnings and notes are not held against it.
  const Finished checked =
      RunQuietly("lintian " + ShellQuote(out.path().string()) + "/paglet_2.72_*.deb 2>&1");
  EXPECT_EQ(checked.out.find("E: "), std::string::npos) << checked.out;
}

TEST_F(PagletInTmux, WithoutATerminalForKeysItSaysWhyAndEndsWithStatus2) {
  // setsid runs PAGLET in a new session without a controlling terminal, and standard input is
  // /dev/null, so there is nowhere to read keys from although the output is still a terminal. With
  // -w it waits and passes on the exit status.
  TmuxSession detached("setsid -w " + Paglet() +
                       " notes.txt </dev/null; echo EXIT=$?; exec sleep 60");
  ASSERT_TRUE(detached.WaitForText("EXIT=2")) << detached.Screen();
  EXPECT_TRUE(detached.WaitForText("paglet: no terminal to read keys from")) << detached.Screen();
}

// An unknown terminal type counts as one that cannot place the cursor: the
// file is copied to it.
TEST_F(PagletInTmux, AnUnknownTerminalTypeGetsTheFileCopied) {
  TempDir dir;
  dir.Write("notes.txt", "the text\n");
  TmuxSession tmux("cd " + ShellQuote(dir.path().string()) + " && " + Paglet() +
                       " notes.txt; echo EXIT=$?; exec sleep 60",
                   TmuxOptions{80, 25, {"TERM=no-such-term"}});
  // The status is printed last, so once it shows, the message and the copied text are on the
  // screen too.
  ASSERT_TRUE(tmux.WaitForText("EXIT=0")) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find(
                "paglet: TERM=no-such-term names no known terminal; copying the text\nthe text\n"),
            std::string::npos)
      << tmux.Screen();
}

TEST_F(PagletInTmux, ShowsTheFrameAndFirstPageAndPagesWithRealKeys) {
  TempDir dir;
  dir.Write("notes.txt", NumberedLines(100));
  TmuxSession tmux("cd " + ShellQuote(dir.path().string()) + " && " + Paglet() +
                   " notes.txt; echo EXIT=$?; stty -a; exec sleep 60");
  // Message and first line are checked on the same screen, so a half-drawn page is not taken for
  // the result. Indexes start at 0: rows[1] is the first text row and rows[24] the bottom line.
  auto page = [&tmux](int firstLine, const char* message) {
    return tmux.WaitFor([firstLine, message](const std::vector<std::string>& rows) {
      if (rows.size() != 25 || rows[24].find(message) == std::string::npos) return false;
      const std::string number = std::to_string(firstLine);
      return rows[1].starts_with("Line " + std::string(3 - number.size(), '0') + number);
    });
  };
  ASSERT_TRUE(page(1, "<More>")) << tmux.Screen();
  const std::vector<std::string> rows = tmux.Rows();
  EXPECT_TRUE(rows[0].starts_with(" ? <> . 1-9 B C D E F H I L N O P R S T ^PU ^PD End Home PD PU"))
      << rows[0];
  // 100 lines of 9 bytes make 900 bytes, which is less than 1K and shows as 0K.
  EXPECT_EQ(rows[0].substr(69, 7), "Len: 0K");
  EXPECT_TRUE(rows[24].starts_with(" Page: 1")) << rows[24];
  EXPECT_EQ(rows[24].substr(39, 6), "File: ") << rows[24];
  // The name field is twelve cells wide, enough for a DOS name of 8 + 1 + 3 characters; a shorter
  // name is filled up with blanks.
  EXPECT_EQ(rows[24].substr(46, 12), "notes.txt   ") << rows[24];
  for (int line = 1; line <= 23; ++line) {
    EXPECT_TRUE(
        rows[line].starts_with("Line 0" + std::string(line < 10 ? "0" : "") + std::to_string(line)))
        << "row " << line + 1 << ": " << rows[line];
  }

  tmux.SendKey("C-NPage");  // The last page holds lines 93-100.
  EXPECT_TRUE(page(93, "<End of File>")) << tmux.Screen();
  tmux.SendKey("PPage");
  EXPECT_TRUE(page(70, "<More>")) << tmux.Screen();
  tmux.SendKey("C-PPage");
  EXPECT_TRUE(page(1, "<More>")) << tmux.Screen();

  tmux.SendKey("Escape");  // This leaves the file for the prompt.
  ASSERT_TRUE(tmux.WaitForRow(1, "Enter pathname of file to print: ")) << tmux.Screen();
  tmux.SendKey("Escape");  // This leaves PAGLET.
  ASSERT_TRUE(tmux.WaitForText("EXIT=0")) << tmux.Screen();
  EXPECT_FALSE(tmux.alternateScreen());
  // stty -a runs after PAGLET has ended, so the modes read here are those it handed back to the
  // shell.
  EXPECT_EQ(CookedModesMissing(tmux.Screen()), std::vector<std::string>{}) << tmux.Screen();
}

// A printer command that takes no data: "Printing" shows while the real
// terminal waits on it, Escape lets it go at once, and the command is gone.
TEST_F(PagletInTmux, AStuckPrinterShowsPrintingAndEscapeLetsItGo) {
  TempDir dir;
  dir.Write("notes.txt", NumberedLines(100));
  // The printer command's shell writes its own process number here, and exec then turns that same
  // process into sleep, so the number is that of the process Escape must end.
  const std::string pidFile = (dir.path() / "pid").string();
  TmuxSession tmux("cd " + ShellQuote(dir.path().string()) + " && " + Paglet() +
                       " notes.txt; echo EXIT=$?; exec sleep 60",
                   TmuxOptions{80, 25, {"PAGLET_LPT1=|echo $$ > " + pidFile + "; exec sleep 60"}});
  ASSERT_TRUE(tmux.WaitForText("<More>")) << tmux.Screen();
  tmux.SendKey("P");
  ASSERT_TRUE(tmux.WaitForText("Printing")) << tmux.Screen();
  // The shell creates the file before echo fills it, and stoi throws on empty text, so the wait is
  // for contents and not for existence.
  ASSERT_TRUE(Eventually([&] { return !dir.Read("pid").empty(); }));
  const int pid = std::stoi(dir.Read("pid"));
  tmux.SendKey("Escape");
  EXPECT_TRUE(tmux.WaitForText("<More>")) << tmux.Screen();
  // Signal 0 is not delivered; kill just reports whether the process exists. An ended child that
  // has not been waited for still exists, so it must be collected as well.
  EXPECT_TRUE(Eventually([pid] { return kill(pid, 0) != 0; })) << "the printer command runs on";
  tmux.SendKey("Escape");
  ASSERT_TRUE(tmux.WaitForRow(1, "Enter pathname of file to print: ")) << tmux.Screen();
  tmux.SendKey("Escape");
  EXPECT_TRUE(tmux.WaitForText("EXIT=0")) << tmux.Screen();
}

TEST_F(PagletInTmux, AUtf8FileShowsItsAccentsAndBoxLines) {
  TempDir dir;
  dir.Write("utf8.txt", "┌──────┐\n│ café │\n└──────┘\nnaïve “quoted” 日本\n");
  TmuxSession tmux("cd " + ShellQuote(dir.path().string()) + " && " + Paglet() +
                   " utf8.txt; exec sleep 60");
  ASSERT_TRUE(tmux.WaitFor([](const std::vector<std::string>& rows) {
    return rows.size() == 25 && rows[24].find("<End of File>") != std::string::npos;
  })) << tmux.Screen();
  const std::vector<std::string> rows = tmux.Rows();
  EXPECT_TRUE(rows[1].starts_with("┌──────┐■")) << rows[1];
  EXPECT_TRUE(rows[2].starts_with("│ café │■")) << rows[2];
  EXPECT_TRUE(rows[3].starts_with("└──────┘■")) << rows[3];
  // Look-alikes and a stand-in for what CP437 lacks take one cell each.
  EXPECT_TRUE(rows[4].starts_with("naïve \"quoted\" ¿¿■")) << rows[4];
  EXPECT_EQ(rows[24].substr(46, 12), "utf8.txt    ") << rows[24];
}

// Eight tabs widen to column 64, so each of these lines takes two screen
// lines: paging forward and the end-of-file scan must agree on that.
TEST_F(PagletInTmux, TabIndentedFileShowsTheSameLastPageEitherWay) {
  TempDir dir;
  std::string text;
  // 64 columns of tabs and 23 or 24 characters of text pass column 80, so each line wraps once. 92
  // lines make 184 screen lines, exactly 8 pages of 23.
  for (int i = 1; i <= 92; ++i)
    text += "\t\t\t\t\t\t\t\tentry " + std::to_string(i) + " of a short text\n";
  dir.Write("tabs.txt", text);
  TmuxSession tmux("cd " + ShellQuote(dir.path().string()) + " && " + Paglet() +
                   " tabs.txt; exec sleep 60");
  auto pageShown = [&tmux](const std::string& page, const char* message) {
    return tmux.WaitFor([&page, message](const std::vector<std::string>& rows) {
      return rows.size() == 25 && rows[24].starts_with(" Page: " + page + " ") &&
             rows[24].find(message) != std::string::npos;
    });
  };
  ASSERT_TRUE(pageShown("1", "<More>")) << tmux.Screen();
  for (int page = 2; page <= 7; ++page) {
    tmux.SendKey("NPage");
    ASSERT_TRUE(pageShown(std::to_string(page), "<More>")) << tmux.Screen();
  }
  tmux.SendKey("NPage");
  ASSERT_TRUE(pageShown("8", "<End of File>")) << tmux.Screen();
  const std::vector<std::string> forward = tmux.Rows();
  EXPECT_NE(forward[22].find("entry 92 of a"), std::string::npos) << tmux.Screen();

  // Back to page 1 first, so that the jump to the end has to cross the whole file again.
  tmux.SendKey("C-PPage");
  ASSERT_TRUE(pageShown("1", "<More>")) << tmux.Screen();
  tmux.SendKey("C-NPage");
  ASSERT_TRUE(pageShown("8", "<End of File>")) << tmux.Screen();
  const std::vector<std::string> scanned = tmux.Rows();
  // Row 1 with the menu is left out; the 23 text rows and the bottom line have to be the same both
  // ways.
  for (int row = 1; row <= 24; ++row) {
    EXPECT_EQ(scanned[static_cast<std::size_t>(row)], forward[static_cast<std::size_t>(row)])
        << "row " << row + 1;
  }
}

}  // namespace
}  // namespace paglet::test
