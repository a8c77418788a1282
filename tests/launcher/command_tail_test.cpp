#include "launcher/command_tail.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "support/harness.h"
#include "support/temp_dir.h"

namespace paglet {
namespace {

LaunchRequest Read(std::vector<std::string_view> args) { return ReadArguments(args); }

TEST(CommandTail, HelpAndVersionAnswerOnlyAlone) {
  EXPECT_EQ(Read({"--help"}).kind, LaunchRequest::Kind::Help);
  EXPECT_EQ(Read({"--version"}).kind, LaunchRequest::Kind::Version);
  EXPECT_EQ(ProgramVersion(), "2.72");
  // Anything else is PAGLET's own business, "-h" (help mode) above all.
  for (const auto& args :
       std::vector<std::vector<std::string_view>>{{"-h"}, {"--help", "x"}, {"-v", "--version"}}) {
    EXPECT_EQ(Read(args).kind, LaunchRequest::Kind::Run);
  }
  EXPECT_NE(HelpText().find("Usage: paglet"), std::string::npos);
}

// Host-name order of the names CP437 cannot hold: caf\xE9.txt, then the
// UTF-8 ones 日本 < 日本.txt < 日本語.txt.
class CommandTailFiles : public testing::Test {
 protected:
  void SetUp() override {
    dir.Write("notes.txt", "text\n");
    dir.Write("docs/guide.txt", "text\n");
    dir.Write("caf\xc3\xa9.txt", "text\n");
    dir.Write("ab.txt", "text\n");
    dir.Write("\xE6\x97\xA5\xE6\x9C\xAC.txt", "text\n");
    dir.Write("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.txt", "text\n");
    dir.Write("\xE6\x97\xA5\xE6\x9C\xAC/\xE8\xAA\x9E.txt", "text\n");
    dir.Write("\xE6\x97\xA5\xE6\x9C\xAC/x.txt", "text\n");
    dir.Write("what?.txt", "text\n");
    dir.Write("caf\xE9.txt", "text\n");  // not UTF-8
  }
  // The folder as DOS names it, without its trailing "\".
  std::string DosRoot() const {
    const std::string dos = dir.DosPath();
    return dos.substr(0, dos.size() - 1);
  }
  test::TempDir dir;
  test::ChangeDir cwd{dir.path()};
};

TEST_F(CommandTailFiles, HostNamesBecomeDosNamesWhereTheyNameSomething) {
  const std::string root = dir.path().string();
  const std::string dosRoot = DosRoot();
  struct Case {
    std::string arg;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"notes.txt", "notes.txt"},
      {"docs/guide.txt", "docs\\guide.txt"},
      {"docs", "docs\\"},  // a folder goes to the picker
      {"docs/", "docs\\"},
      {root + "/notes.txt", dosRoot + "\\notes.txt"},
      {"docs/../notes.txt", "docs\\..\\notes.txt"},
      {"docs/new.txt", "docs\\new.txt"},  // in an existing folder
      {"docs/*.txt", "docs\\*.txt"},      // a pattern there
      {"notes.txt/vi", "notes.txt/vi"},   // still names an editor
      {"docs/guide.txt/vi -w", "docs\\guide.txt/vi -w"},
      {"missing/x.txt", "missing/x.txt"},  // nothing there: as typed
      {"/vi", "/vi"},                      // the editor alone
      {"C:\\NOTES.TXT", "C:\\NOTES.TXT"},  // already DOS
  };
  for (const Case& c : cases) EXPECT_EQ(DosFileArgument(c.arg), c.expected) << c.arg;
}

TEST_F(CommandTailFiles, TheTailJoinsArgumentsAndConvertsOnlyTheFileArgument) {
  struct Case {
    std::vector<std::string_view> args;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {{}, ""},
      {{"-nb", "docs/guide.txt"}, "-nb docs\\guide.txt"},
      {{"-n", "-b", "docs", "docs/guide.txt"}, "-n -b docs\\ docs/guide.txt"},
      {{"notes.txt/vi"}, "notes.txt/vi"},
      {{"caf\xc3\xa9.txt"}, "caf\x82.txt"},  // UTF-8 names in CP437
      {{"\xe2\x82\xac.txt"}, "_.txt"},       // no CP437 code, and no wildcard
      {{"-n\xe2\x82\xac", "x", "\xe2\x82\xac"}, "-n_ x _"},
      {{"", "notes.txt"}, " notes.txt"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CommandTail(c.args), c.expected) << testing::PrintToString(c.args);
}

// Names CP437 cannot hold, or DOS would read as a pattern, reach the program
// as the short aliases DOS gives them, so they lead back to the same file.
TEST_F(CommandTailFiles, NamesDosCannotReadAsTheyAreBecomeAliasesThatLeadBack) {
  const std::string nihon = "\xE6\x97\xA5\xE6\x9C\xAC";
  const std::string go = "\xE8\xAA\x9E";
  const std::string root = dir.path().string();
  const std::string dosRoot = DosRoot();
  struct Case {
    std::string arg;
    std::string expected;
    std::string opens;  // the host file the DOS name must lead to; empty for none
  };
  const std::vector<Case> cases = {
      {nihon + go + ".txt", "~2.TXT", nihon + go + ".txt"},
      {nihon + ".txt", "~1.TXT", nihon + ".txt"},
      {"ab.txt", "ab.txt", "ab.txt"},
      {"./" + nihon + go + ".txt", ".\\~2.TXT", nihon + go + ".txt"},
      {root + "/" + nihon + go + ".txt", dosRoot + "\\~2.TXT", nihon + go + ".txt"},
      {nihon, "~1\\", ""},  // the folder, for the picker
      {nihon + "/" + go + ".txt", "~1\\~1.TXT", nihon + "/" + go + ".txt"},
      {nihon + "/x.txt", "~1\\x.txt", nihon + "/x.txt"},
      {nihon + "/" + go + ".txt/vi", "~1\\~1.TXT/vi", ""},  // the editor stays behind
      {"what?.txt", "WHAT~1.TXT", "what?.txt"},             // a real "?" is no pattern
      {"caf\xE9.txt", "CAF~1.TXT", "caf\xE9.txt"},
      {nihon + "/*.txt", "~1\\*.txt", ""},             // a pattern in the folder stays one
      {nihon + "/\xE6\x96\xB0.txt", "~1\\_.txt", ""},  // a new file there
      {"\xE6\x96\xB0.txt", "_.txt", ""},               // nothing there: converted only
      {"missing/" + nihon + ".txt", "missing/__.txt", ""},
  };
  const Dos dos{HostSettings{}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arg);
    EXPECT_EQ(DosFileArgument(c.arg), c.expected);
    if (c.opens.empty()) continue;
    const HostName found = dos.Resolve(c.expected);
    ASSERT_TRUE(found.exists);
    EXPECT_TRUE(std::filesystem::equivalent(found.path, dir.path() / c.opens));
  }
}

TEST(CommandTailProgram, TheAliasTheLauncherWritesOpensTheFileAskedFor) {
  const std::string nihon = "\xE6\x97\xA5\xE6\x9C\xAC";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {nihon + "\xE8\xAA\x9E.txt", "third"},
      {nihon + ".txt", "second"},
      {nihon + "/\xE8\xAA\x9E.txt", "inner"},
  };
  for (const auto& [arg, text] : cases) {
    SCOPED_TRACE(arg);
    test::Harness h;
    h.dir.Write("ab.txt", "first\n");
    h.dir.Write(nihon + ".txt", "second\n");
    h.dir.Write(nihon + "\xE8\xAA\x9E.txt", "third\n");
    h.dir.Write(nihon + "/\xE8\xAA\x9E.txt", "inner\n");
    const std::vector<std::string_view> args = {arg};
    h.Run(CommandTail(args));
    // Not "This file?:" for a pattern that matched the wrong ones.
    EXPECT_EQ(h.RowTrimmed(2).substr(0, text.size()), text);
  }
}

}  // namespace
}  // namespace paglet
