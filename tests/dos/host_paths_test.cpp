#include "dos/host_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "pc/cp437.h"
#include "support/temp_dir.h"

namespace paglet {
namespace {

// The names CP437 cannot hold come in this host-name order: caf\xE9.txt,
// then the UTF-8 ones 日本 < 日本.txt < 日本語.txt.
class HostPathFiles : public testing::Test {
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
    dir.Write("caf\xE9.txt", "text\n");  // The name is not UTF-8.
  }
  // Returns the folder as DOS names it, without its trailing "\".
  std::string DosRoot() const {
    const std::string dos = dir.DosPath();
    return dos.substr(0, dos.size() - 1);
  }
  test::TempDir dir;
  test::ChangeDir cwd{dir.path()};
};

TEST_F(HostPathFiles, HostNamesBecomeDosNamesWhereTheyNameSomething) {
  const std::string root = dir.path().string();
  const std::string dosRoot = DosRoot();
  struct Case {
    std::string arg;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"notes.txt", "notes.txt"},
      {"docs/guide.txt", "docs\\guide.txt"},
      {"docs", "docs\\"},  // A folder goes to the picker.
      {"docs/", "docs\\"},
      {root + "/notes.txt", dosRoot + "\\notes.txt"},
      {"docs/../notes.txt", "docs\\..\\notes.txt"},
      {"docs/new.txt", "docs\\new.txt"},  // A new file in an existing folder.
      {"docs/*.txt", "docs\\*.txt"},      // A pattern there.
      {"notes.txt/vi", "notes.txt/vi"},   // It still names an editor.
      {"docs/guide.txt/vi -w", "docs\\guide.txt/vi -w"},
      {"missing/x.txt", "missing/x.txt"},  // Nothing is there: it stays as typed.
      {"/vi", "/vi"},                      // The editor alone.
      {"C:\\NOTES.TXT", "C:\\NOTES.TXT"},  // It is a DOS name already.
  };
  for (const Case& c : cases) EXPECT_EQ(DosFileArgument(c.arg), c.expected) << c.arg;
}

// Names CP437 cannot hold, or DOS would read as a pattern, reach the program
// as the short aliases DOS gives them, so they lead back to the same file.
TEST_F(HostPathFiles, NamesDosCannotReadAsTheyAreBecomeAliasesThatLeadBack) {
  const std::string nihon = "\xE6\x97\xA5\xE6\x9C\xAC";
  const std::string go = "\xE8\xAA\x9E";
  const std::string root = dir.path().string();
  const std::string dosRoot = DosRoot();
  struct Case {
    std::string arg;
    std::string expected;
    std::string opens;  // The host file the DOS name must lead to; empty for none.
  };
  const std::vector<Case> cases = {
      {nihon + go + ".txt", "~2.TXT", nihon + go + ".txt"},
      {nihon + ".txt", "~1.TXT", nihon + ".txt"},
      {"ab.txt", "ab.txt", "ab.txt"},
      {"./" + nihon + go + ".txt", ".\\~2.TXT", nihon + go + ".txt"},
      {root + "/" + nihon + go + ".txt", dosRoot + "\\~2.TXT", nihon + go + ".txt"},
      {nihon, "~1\\", ""},  // The folder, for the picker.
      {nihon + "/" + go + ".txt", "~1\\~1.TXT", nihon + "/" + go + ".txt"},
      {nihon + "/x.txt", "~1\\x.txt", nihon + "/x.txt"},
      {nihon + "/" + go + ".txt/vi", "~1\\~1.TXT/vi", ""},  // The editor stays behind.
      {"what?.txt", "WHAT~1.TXT", "what?.txt"},             // A real "?" is no pattern.
      {"caf\xE9.txt", "CAF~1.TXT", "caf\xE9.txt"},
      {nihon + "/*.txt", "~1\\*.txt", ""},             // A pattern in the folder stays one.
      {nihon + "/\xE6\x96\xB0.txt", "~1\\_.txt", ""},  // A new file there.
      {"\xE6\x96\xB0.txt", "_.txt", ""},               // Nothing is there: it is only converted.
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

// "Notes.txt" keeps the name NOTES.TXT, so "notes.txt" goes by its alias:
// upper-cased, as the prompt makes every entry, its plain name would find
// the other file.
TEST(HostPath, ANameThatDiffersOnlyInCaseGoesByItsAliasAndLeadsBack) {
  test::TempDir dir;
  test::ChangeDir cwd{dir.path()};
  dir.Write("Notes.txt", "upper\n");
  dir.Write("notes.txt", "lower\n");
  dir.Write("NOTES.TXT", "capitals\n");
  dir.Write("docs/Guide.txt", "guide\n");
  dir.Write("docs/guide.txt", "other guide\n");
  const Dos dos{HostSettings{}};
  for (const std::string name :
       {"notes.txt", "Notes.txt", "NOTES.TXT", "docs/guide.txt", "docs/Guide.txt"}) {
    SCOPED_TRACE(name);
    const Text dosName = UpperCaseAz(DosFileArgument(name));
    const HostName found = dos.Resolve(dosName);
    ASSERT_TRUE(found.exists) << dosName;
    EXPECT_TRUE(std::filesystem::equivalent(found.path, dir.path() / name)) << dosName;
  }
  EXPECT_EQ(DosFileArgument("NOTES.TXT"), "NOTES.TXT");  // The first keeps its name.
}

}  // namespace
}  // namespace paglet
