#include "launcher/command_tail.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "dos/host_paths.h"
#include "launcher/launch_plan.h"
#include "support/harness.h"
#include "support/keys.h"
#include "support/temp_dir.h"

namespace paglet {
namespace {

using Kind = LaunchRequest::Kind;
using test::keys::Char;

TEST(CommandTail, LongOptionsAreTheLaunchersWhereverTheyStand) {
  struct Case {
    std::vector<std::string_view> args;
    Kind kind;
    std::string badOption;
    std::vector<std::string> names;
  };
  const std::vector<Case> cases = {
      {{"--help"}, Kind::Help, "", {}},
      {{"notes.txt", "--help"}, Kind::Help, "", {"notes.txt"}},
      {{"--help", "missing.txt"}, Kind::Help, "", {"missing.txt"}},
      {{"-n", "--version", "x"}, Kind::Version, "", {"x"}},
      {{"--help", "--bogus"}, Kind::Help, "", {}},  // The first decides.
      {{"--bogus", "--help"}, Kind::BadOption, "--bogus", {}},
      {{"notes.txt", "--HELP"}, Kind::BadOption, "--HELP", {"notes.txt"}},
      {{"--", "--help", "-n"}, Kind::Run, "", {"--help", "-n"}},  // "--" ends them.
      // After "--" both are names, and "-" is still standard input.
      {{"--", "/vi", "-"}, Kind::Run, "", {"/vi", "-"}},
      {{"-h"}, Kind::Run, "", {}},  // This is help mode, a DOS letter.
      {{"-"}, Kind::Run, "", {"-"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const LaunchRequest request = ReadArguments(c.args);
    EXPECT_EQ(request.kind, c.kind);
    EXPECT_EQ(request.badOption, c.badOption);
    EXPECT_EQ(request.names, c.names);
  }
  EXPECT_EQ(ProgramVersion(), "2.72");
  EXPECT_NE(HelpText().find("Usage: paglet"), std::string::npos);
  EXPECT_EQ(BadOptionText("--bogus"),
            "paglet: unknown option '--bogus'\nTry 'paglet --help' for more information.\n");
}

class LaunchFiles : public testing::Test {
 protected:
  void SetUp() override {
    dir.Write("notes.txt", "text\n");
    dir.Write("docs/guide.txt", "text\n");
  }
  LaunchPlan Plan(std::vector<std::string_view> args, bool terminal = true) {
    return PlanLaunch(ReadArguments(args), terminal);
  }
  test::TempDir dir;
  test::ChangeDir cwd{dir.path()};
};

TEST_F(LaunchFiles, OptionBlocksMergeAndOneNameIsTheTailsFileArgument) {
  struct Case {
    std::vector<std::string_view> args;
    std::string tail;
    bool keepsStandardInput = false;
  };
  const std::vector<Case> cases = {
      {{}, ""},
      {{"-nb", "docs/guide.txt"}, "-nb docs\\guide.txt"},
      {{"-n", "-r", "notes.txt"}, "-nr notes.txt"},  // It is one block, not a name "-r notes.txt".
      {{"notes.txt", "-n", "-r"}, "-nr notes.txt"},
      {{"-n"}, "-n"},
      {{"docs"}, "docs\\"},
      {{"notes.txt/vi"}, "notes.txt/vi"},
      {{"notes.txt", "/vi -w"}, "notes.txt/vi -w"},  // The editor is an argument of its own.
      {{"/vi"}, "/vi"},
      {{"caf\xc3\xa9.txt"}, "caf\x82.txt"},
      {{"-n\xe2\x82\xac", "\xe2\x82\xac"}, "-n_ _"},
      {{"-"}, "STDIN", true},
      {{"-n", "--", "-"}, "-n STDIN", true},
      // After "--" a name is a name in the tail too, whatever DOS would read.
      {{"--", "-rf.txt"}, "- -rf.txt"},
      {{"-n", "--", "-rf.txt"}, "-n -rf.txt"},
      {{"--", "/vi"}, "\\vi"},
      {{"--", "notes.txt/vi"}, "notes.txt\\vi"},
      {{"notes.txt", "--", "/vi"}, "", false},  // Two names make a list.
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const LaunchPlan plan = Plan(c.args);
    EXPECT_EQ(plan.commandTail, c.tail);
    EXPECT_EQ(plan.keepStandardInput, c.keepsStandardInput);
    EXPECT_EQ(plan.nameList.empty(), !c.tail.empty() || c.args.empty());
  }
  // With no name and no terminal on standard input, standard input is viewed.
  const LaunchPlan piped = Plan({"-n"}, false);
  EXPECT_EQ(piped.commandTail, "-n STDIN");
  EXPECT_TRUE(piped.keepStandardInput);
  EXPECT_EQ(Plan({"notes.txt"}, false).commandTail, "notes.txt");
}

TEST_F(LaunchFiles, SeveralNamesAreAListToWalkAndTheMissingAreTold) {
  const LaunchPlan plan =
      Plan({"-n", "notes.txt", "missing.txt", "docs", "docs/guide.txt", "-", "/vi"});
  EXPECT_EQ(plan.commandTail, "-n/vi");
  EXPECT_EQ(plan.nameList, (std::vector<Text>{"notes.txt", "docs\\guide.txt", "STDIN"}));
  EXPECT_EQ(plan.notices, (std::vector<std::string>{"missing.txt: No such file or directory",
                                                    "docs: Is a directory"}));
  EXPECT_TRUE(plan.keepStandardInput);
  EXPECT_FALSE(plan.nothingToView);

  const LaunchPlan none = Plan({"missing.txt", "gone.txt"});
  EXPECT_TRUE(none.nothingToView);
  EXPECT_EQ(none.notices.size(), 2u);
}

// A shell's glob, in the order it gave: each offered with "This file?:",
// the next after leaving a file, N passing one by, the prompt after the
// last; a missing name among them was told of and is not offered.
TEST(LaunchProgram, SeveralNamesAreWalkedAsAPatternsMatchesAre) {
  const Key escape = keys::kEscape;
  struct Case {
    std::vector<Key> keys;
    int row;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {{}, 4, "c.txt"},
      {{Char('Y')}, 2, "gamma"},
      {{Char('Y'), escape}, 4, "a.txt"},
      {{Char('Y'), escape, Char('N')}, 4, "b.txt"},
      {{Char('Y'), escape, Char('N'), Char('y')}, 2, "beta"},
      {{Char('Y'), escape, Char('N'), Char('y'), escape},
       1,
       "Enter pathname of file to print: docs\\b.txt"},
      {{Char('N'), Char('N'), Char('N')}, 1, "Enter pathname of file to print: docs\\b.txt"},
      {{escape}, 1, "Enter pathname of file to print: c.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.keys));
    test::Harness h;
    h.dir.Write("a.txt", "alpha\n");
    h.dir.Write("docs/b.txt", "beta\n");
    h.dir.Write("c.txt", "gamma\n");
    for (const Key key : c.keys) h.keys.Press(key);
    h.Launch({"c.txt", "missing.txt", "a.txt", "docs/b.txt"});
    EXPECT_EQ(h.RowTrimmed(c.row).substr(0, c.shown.size()), c.shown);
    if (c.row == 4) {
      EXPECT_EQ(h.Row(2).substr(0, 11), "This file?:");
    }
  }
}

// The host's root is its own parent, and DOS has nothing above its root: a
// ".." that climbs past "/" is left out rather than written into a name
// that leads nowhere (found by fuzzing: "/.." gave "\\..\\").
TEST_F(LaunchFiles, AClimbAboveTheHostRootStaysAtTheRoot) {
  const std::string below = dir.path().relative_path().string();
  std::string toRoot;
  for (const auto& folder : dir.path().relative_path()) toRoot += folder.empty() ? "" : "../";
  EXPECT_EQ(DosFileArgument("/.."), "\\");
  EXPECT_EQ(DosFileArgument("/../.."), "\\");
  const Dos dos{HostSettings{}};
  for (const std::string& arg :
       {"/../" + below + "/notes.txt", toRoot + "../../" + below + "/notes.txt"}) {
    SCOPED_TRACE(arg);
    const HostName found = dos.Resolve(DosFileArgument(arg));
    ASSERT_TRUE(found.exists);
    EXPECT_TRUE(std::filesystem::equivalent(found.path, dir.path() / "notes.txt"));
  }
}

// On the host a ".." behind a link climbs from where the link leads; DOS
// climbs from the link's own folder. The launcher writes what the host
// means (found by fuzzing: "/lib/.." named "\\", not "/usr").
TEST_F(LaunchFiles, AClimbBehindALinkLeadsWhereTheHostWouldGo) {
  dir.Write("deep/inner/x.txt", "inner\n");
  dir.Write("deep/x.txt", "deep\n");
  dir.Write("x.txt", "top\n");
  std::filesystem::create_directory_symlink("deep/inner", dir.path() / "jump");
  const Dos dos{HostSettings{}};
  const HostName found = dos.Resolve(DosFileArgument("jump/../x.txt"));
  ASSERT_TRUE(found.exists);
  EXPECT_TRUE(std::filesystem::equivalent(found.path, dir.path() / "deep/x.txt"));
  EXPECT_EQ(DosFileArgument("docs/../notes.txt"), "docs\\..\\notes.txt") << "no link: as given";
}

// A name after "--" that looks like option letters is viewed, with no
// setting changed by its letters.
TEST(CommandTailProgram, AfterTheEndOfOptionsANameThatStartsWithAMinusIsViewed) {
  const struct {
    std::vector<std::string_view> args;
    bool beeps;
  } cases[] = {
      {{"--", "-rf.txt"}, false},
      {{"-b", "--", "-rf.txt"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    test::Harness h;
    h.dir.Write("-rf.txt", "minus file\n");
    h.Launch(c.args);
    EXPECT_EQ(h.RowTrimmed(2), "minus file\xFE") << "the line-end mark: no R";
    const ViewerSettings& s = h.paglet->settings;
    EXPECT_TRUE(s.filter);
    EXPECT_TRUE(s.returns);
    EXPECT_EQ(s.beeps, c.beeps);
    EXPECT_EQ(h.Row(25).substr(39, 16), "File:  -rf.txt  ");
    EXPECT_EQ(h.dir.Read("-rf.txt"), "minus file\n");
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
    h.Launch({arg});
    // The file is shown, not "This file?:" for a pattern that matched the
    // wrong ones.
    EXPECT_EQ(h.RowTrimmed(2).substr(0, text.size()), text);
  }
}

}  // namespace
}  // namespace paglet
