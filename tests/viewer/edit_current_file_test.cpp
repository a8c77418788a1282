#include "viewer/edit_current_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/harness.h"
#include "support/keys.h"

namespace paglet {
namespace {

using namespace test::keys;

using test::Harness;

std::string Lines(int n, const std::string& word = "line") {
  std::string text;
  for (int i = 1; i <= n; ++i) text += word + " " + std::to_string(i) + "\n";
  return text;
}

// An editor of our own: a script that rewrites the file it is given.
std::string Editor(const Harness& h, const std::string& body) {
  const std::filesystem::path path = h.dir.Write("editor.sh", "#!/bin/sh\n" + body + "\n");
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  return path.string();
}

TEST(EditCurrentFileTest, TheEditedFileIsShownAgainFromItsFirstPage) {
  Harness h;
  h.dir.Write("NOTES.TXT", Lines(40));
  const std::string editor = Editor(h, "printf 'changed\\n' > \"$1\"");
  h.keys.Press(kEnter);  // This goes to page 2.
  h.keys.Press(Char('E'));
  h.Run("NOTES.TXT/" + editor);
  EXPECT_EQ(h.dir.Read("NOTES.TXT"), "changed\n");
  EXPECT_EQ(h.Row(2).substr(0, 7), "changed");
  EXPECT_EQ(h.paglet->view.pageIndex, 0);
}

TEST(EditCurrentFileTest, ThePromptAsksOnceAndEscapeKeepsThePage) {
  Harness h;
  h.dir.Write("NOTES.TXT", Lines(40));
  const std::string editor = Editor(h, "echo \"$1\" >> seen.txt");
  h.keys.Press(kEnter);
  h.keys.Press(Char('E'));
  h.keys.Press(kEscape);  // Escape at the prompt shows the same page again.
  h.keys.Press(Char('E'));
  h.keys.Type(editor);
  h.keys.Press(kEnter);
  h.keys.Press(Char('E'));  // The prompt asks no more after that.
  h.Run("NOTES.TXT");
  EXPECT_EQ(h.paglet->settings.editorPath, editor);
  EXPECT_EQ(h.dir.Read("seen.txt"),
            h.dir.path().string() + "/NOTES.TXT\n" + h.dir.path().string() + "/NOTES.TXT\n");

  Harness escaped;
  escaped.dir.Write("NOTES.TXT", Lines(40));
  escaped.keys.Press(kEnter);
  escaped.keys.Press(Char('E'));
  escaped.Run("NOTES.TXT");
  EXPECT_EQ(escaped.Row(10).substr(0, 31), "Enter pathname of text editor: ");

  Harness back;
  back.dir.Write("NOTES.TXT", Lines(40));
  back.keys.Press(kEnter);
  back.keys.Press(Char('E'));
  back.keys.Press(kEscape);
  back.Run("NOTES.TXT");
  EXPECT_EQ(back.Row(2).substr(0, 7), "line 24");
}

// VISUAL or EDITOR (read into host.editor) answers before the prompt would;
// an editor named on the command line comes before either.
TEST(EditCurrentFileTest, TheHostsEditorIsUsedWhenNoneIsNamed) {
  Harness h;
  h.dir.Write("NOTES.TXT", Lines(3));
  h.host.editor = Editor(h, "echo host >> seen.txt");
  h.keys.Press(Char('E'));
  h.keys.Press(Char('E'));
  h.Run("NOTES.TXT");
  EXPECT_EQ(h.dir.Read("seen.txt"), "host\nhost\n");

  Harness named;
  named.dir.Write("NOTES.TXT", Lines(3));
  named.host.editor = Editor(named, "echo host >> seen.txt");
  const std::string own = named.dir.Write("own.sh", "#!/bin/sh\necho named >> seen.txt\n").string();
  std::filesystem::permissions(own, std::filesystem::perms::owner_all);
  named.keys.Press(Char('E'));
  named.Run("NOTES.TXT/" + own);
  EXPECT_EQ(named.dir.Read("seen.txt"), "named\n");
}

// The file name is one argument to the editor, whatever it holds.
TEST(EditCurrentFileTest, AFileNameWithShellTextStaysOneArgument) {
  Harness h;
  h.dir.Write("A;B$X.TXT", "x\n");
  const std::string editor = Editor(h, "printf '%s|' \"$@\" > args.txt");
  h.keys.Press(Char('E'));
  h.Run("A;B$X.TXT/" + editor);
  EXPECT_EQ(h.dir.Read("args.txt"), h.dir.path().string() + "/A;B$X.TXT|");
}

// A viewed file that, run, leaves ran.txt behind; 40 lines.
void ExecutableNotes(const Harness& h, const std::string& name = "NOTES.TXT") {
  std::string script = "#!/bin/sh\necho ran > ran.txt\n";
  for (int i = 3; i <= 40; ++i) script += "# line " + std::to_string(i) + "\n";
  const std::filesystem::path path = h.dir.Write(name, script);
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

// The command line would be the file's own name, which runs it: an empty
// answer, or one of blanks, runs nothing, as Escape does, and asks again.
TEST(EditCurrentFileTest, AnEmptyEditorRunsNothing) {
  const struct {
    const char* tail;
    std::vector<Key> answer;
  } cases[] = {
      {"NOTES.TXT", {kEnter}},
      {"NOTES.TXT", {Char(' '), Char(' '), kEnter}},
      {"NOTES.TXT/ ", {kEnter}},  // A blank editor follows the name.
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tail);
    Harness h;
    ExecutableNotes(h);
    h.keys.Press(kEnter);  // This goes to page 2.
    h.keys.Press(Char('E'));
    for (const Key k : c.answer) h.keys.Press(k);
    h.keys.Press(Char('E'));
    h.Run(c.tail);
    EXPECT_FALSE(std::filesystem::exists(h.dir.path() / "ran.txt"));
    EXPECT_EQ(h.Row(10).substr(0, 31), "Enter pathname of text editor: ");

    Harness back;
    ExecutableNotes(back);
    back.keys.Press(kEnter);
    back.keys.Press(Char('E'));
    for (const Key k : c.answer) back.keys.Press(k);
    back.Run(c.tail);
    EXPECT_EQ(back.Row(2).substr(0, 9), "# line 24");
  }
}

// Standard input is viewed as STDIN, which names no file an editor could
// change: a file of that name in the folder is left alone.
TEST(EditCurrentFileTest, StandardInputIsNotAFileOnDisk) {
  Harness h;
  ExecutableNotes(h, "STDIN");
  const std::string before = h.dir.Read("STDIN");
  const std::string editor = Editor(h, "echo \"$1\" >> seen.txt");
  h.SendAsStandardInput(Lines(3));
  h.keys.Press(Char('E'));
  h.Run("STDIN/" + editor);
  EXPECT_EQ(h.RowTrimmed(10), "Not a file on disk.");
  EXPECT_EQ(h.RowTrimmed(12), "Press any key to continue.");

  Harness after;
  ExecutableNotes(after, "STDIN");
  after.SendAsStandardInput(Lines(3));
  after.keys.Press(Char('E'));
  after.keys.Press(kEnter);  // This is the key after the message.
  after.Run("STDIN");
  EXPECT_EQ(after.Row(2).substr(0, 6), "line 1");
  EXPECT_TRUE(after.paglet->settings.editorPath.empty());
  EXPECT_FALSE(std::filesystem::exists(after.dir.path() / "ran.txt"));
  EXPECT_FALSE(std::filesystem::exists(h.dir.path() / "seen.txt"));
  EXPECT_EQ(h.dir.Read("STDIN"), before);
  EXPECT_EQ(after.dir.Read("STDIN"), before);
}

TEST(EditCurrentFileTest, AnEditorThatFailsIsReportedAndTheFileShownAgain) {
  Harness h;
  h.dir.Write("NOTES.TXT", Lines(3));
  h.keys.Press(Char('E'));
  h.Run("NOTES.TXT/no-such-editor-here");
  EXPECT_EQ(h.RowTrimmed(10), "The editor ended with status 127.");

  Harness on;
  on.dir.Write("NOTES.TXT", Lines(3));
  on.keys.Press(Char('E'));
  on.keys.Press(kEnter);
  on.Run("NOTES.TXT/no-such-editor-here");
  EXPECT_EQ(on.Row(2).substr(0, 6), "line 1");
}

}  // namespace
}  // namespace paglet
