/*
 * Checks how the shell's arguments become a launch request and a single DOS command tail. The
 * first test only sorts argument lists into kinds. The others need real files, because whether a
 * host name is rewritten depends on what exists on disk, so their fixture builds a small tree and
 * makes it the current directory for relative names.
 */
#include "startup/command_tail.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace paglet {
namespace {

LaunchRequest Read(std::vector<std::string_view> args) { return ReadArguments(args); }

TEST(CommandTail, HelpAndVersionAnswerOnlyAlone) {
  EXPECT_EQ(Read({"--help"}).kind, LaunchRequest::Kind::Help);
  EXPECT_EQ(Read({"--version"}).kind, LaunchRequest::Kind::Version);
  EXPECT_EQ(ProgramVersion(), "2.72");
  // Anything else is PAGLET's own business, "-h" (help mode) above all.
  for (const auto& args : std::vector<std::vector<std::string_view>>{{"-h"}, {"--help", "x"}, {"-v", "--version"}}) {
    EXPECT_EQ(Read(args).kind, LaunchRequest::Kind::Run);
  }
  EXPECT_NE(HelpText().find("Usage: paglet"), std::string::npos);
}

class CommandTailFiles : public testing::Test {
 protected:
  void SetUp() override {
    dir.Write("notes.txt", "text\n");
    dir.Write("docs/guide.txt", "text\n");
    dir.Write("caf\xc3\xa9.txt", "text\n");
  }
  // The folder must be declared before the directory change: cwd is built from its path, and is
  // destroyed first, so the process has left the folder when it is removed.
  test::TempDir dir;
  test::ChangeDir cwd{dir.path()};
};

TEST_F(CommandTailFiles, HostNamesBecomeDosNamesWhereTheyNameSomething) {
  const std::string root = dir.path().string();
  // The folder's name differs on each run, so the expected DOS form is worked out here.
  std::string dosRoot = root;
  for (char& c : dosRoot) c = c == '/' ? '\\' : c;
  struct Case {
    std::string arg;
    std::string expected;
  };
  // What counts is whether the folder part exists: "docs/new.txt" is converted though there is no
  // such file, while "missing/x.txt" keeps its slash. The slash before an editor's name stays too,
  // so "docs/guide.txt/vi -w" has just its first slash turned.
  const std::vector<Case> cases = {
      {"notes.txt", "notes.txt"},
      {"docs/guide.txt", "docs\\guide.txt"},
      {"docs", "docs\\"},                      // a folder goes to the picker
      {"docs/", "docs\\"},
      {root + "/notes.txt", dosRoot + "\\notes.txt"},
      {"docs/../notes.txt", "docs\\..\\notes.txt"},
      {"docs/new.txt", "docs\\new.txt"},       // in an existing folder
      {"docs/*.txt", "docs\\*.txt"},           // a pattern there
      {"notes.txt/vi", "notes.txt/vi"},        // still names an editor
      {"docs/guide.txt/vi -w", "docs\\guide.txt/vi -w"},
      {"missing/x.txt", "missing/x.txt"},      // nothing there: as typed
      {"/vi", "/vi"},                          // the editor alone
      {"C:\\NOTES.TXT", "C:\\NOTES.TXT"},      // already DOS
  };
  for (const Case& c : cases) EXPECT_EQ(DosFileArgument(c.arg), c.expected) << c.arg;
}

TEST_F(CommandTailFiles, TheTailJoinsArgumentsAndConvertsOnlyTheFileArgument) {
  struct Case {
    std::vector<std::string_view> args;
    std::string expected;
  };
  // The first argument that is not an option is the file argument. With "docs" and
  // "docs/guide.txt" both given, "docs" gains its backslash and the second name keeps its slash.
  // An empty argument still gets its separating space, hence the leading blank in the last case.
  // The three bytes of the character without a CP437 code become one question mark.
  const std::vector<Case> cases = {
      {{}, ""},
      {{"-nb", "docs/guide.txt"}, "-nb docs\\guide.txt"},
      {{"-n", "-b", "docs", "docs/guide.txt"}, "-n -b docs\\ docs/guide.txt"},
      {{"notes.txt/vi"}, "notes.txt/vi"},
      {{"caf\xc3\xa9.txt"}, "caf\x82.txt"},           // UTF-8 names in CP437
      {{"\xe2\x82\xac.txt"}, "?.txt"},                 // no CP437 code: a wildcard
      {{"", "notes.txt"}, " notes.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(CommandTail(c.args), c.expected) << testing::PrintToString(c.args);
}

}  // namespace
}  // namespace paglet
