// A compressed file viewed by name: its text on the screen, its own name on
// the status line, and the file itself for the editor and the copy.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/compressed.h"
#include "support/harness.h"
#include "support/keys.h"

namespace paglet {
namespace {

using namespace test::keys;

using test::Compressed;
using test::Harness;

std::string Lines(int n) {
  std::string text;
  for (int i = 1; i <= n; ++i) text += "line " + std::to_string(i) + "\n";
  return text;
}

std::string MessageField(const Harness& h) { return h.Row(25).substr(64); }

TEST(CompressedFileTest, EachFormatShowsItsTextUnderTheFilesName) {
  for (const Compression format : test::kCompressions) {
    const std::string name = "NOTES." + std::string(CompressionName(format)).substr(0, 3);
    Harness h;
    h.dir.Write(name, Compressed(format, Lines(30)));
    h.keys.Press(kCtrlPgDn);
    h.Run(name);
    EXPECT_EQ(h.RowTrimmed(2).substr(0, 7), "line 24") << name;
    EXPECT_EQ(h.Row(25).substr(46, name.size()), name);
    EXPECT_EQ(MessageField(h), "<End of File>   ") << name;
  }
}

TEST(CompressedFileTest, DamagedDataIsSaidAtTheEndOfWhatCouldBeRead) {
  Harness h;
  h.dir.Write("CUT.GZ", Compressed(Compression::Gzip, Lines(10)) + "no second member");
  h.Run("CUT.GZ");
  EXPECT_EQ(h.RowTrimmed(2).substr(0, 6), "line 1");
  EXPECT_EQ(h.RowTrimmed(11).substr(0, 7), "line 10");
  EXPECT_EQ(MessageField(h), "<Damaged gzip>  ");
}

// E and O's copy have the compressed file itself, not its text.
TEST(CompressedFileTest, TheEditorAndTheCopyHaveTheCompressedFile) {
  Harness h;
  const std::string stored = Compressed(Compression::Gzip, Lines(3));
  h.dir.Write("NOTES.GZ", stored);
  const std::filesystem::path editor = h.dir.Write(
      "editor.sh", "#!/bin/sh\ncp \"$1\" seen.gz\nprintf 'edited\\n' | gzip > \"$1\"\n");
  std::filesystem::permissions(editor, std::filesystem::perms::owner_all);
  h.keys.Press(Char('O'));
  h.keys.Press(Char('C'));
  h.keys.Type("COPY.GZ");
  h.keys.Press(kEnter);
  h.keys.Press(Key::Character('\x1b'));
  h.keys.Press(Char('E'));
  h.Run("NOTES.GZ/" + editor.string());
  EXPECT_EQ(h.dir.Read("COPY.GZ"), stored);
  EXPECT_EQ(h.dir.Read("seen.gz"), stored);
  EXPECT_EQ(h.RowTrimmed(2).substr(0, 6), "edited");
}

}  // namespace
}  // namespace paglet
