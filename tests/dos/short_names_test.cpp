/*
 * Checks the 8.3 names that host names get. An alias depends on the other names beside it, so the
 * table cases pass a whole folder's names at once through DosNamesOf, which keeps just the DOS
 * names that ShortNames returns, in their order. The last test asks ShortNameIn for single names
 * in a folder on disk.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/short_names.h"
#include "support/temp_dir.h"

namespace paglet {
namespace {

// The two lists do not pair up by position: "notes.txt", "Read.Me", "A" come back as A, READ.ME,
// NOTES.TXT, since capitals sort before small letters.
struct AliasCase {
  const char* name;
  std::vector<std::string> hostNames;
  std::vector<std::string> dosNames;  // They are in host-name order.
};

std::vector<std::string> DosNamesOf(std::vector<std::string> hostNames) {
  std::vector<std::string> dosNames;
  for (const FolderEntry& entry : ShortNames(std::move(hostNames)))
    dosNames.push_back(entry.dosName);
  return dosNames;
}

TEST(ShortNames, TableOfHostNames) {
  // "Long File Name.text" loses its blanks, keeps six letters so that "~1" fits in eight
  // positions, and has its extension cut to three: LONGFI~1.TEX. The extension is part of what N
  // counts within, so LONGNA~1.DOC and LONGNA~1.TXT stand side by side.
  const std::vector<AliasCase> cases = {
      {"8.3 names are upper-cased", {"notes.txt", "Read.Me", "A"}, {"A", "READ.ME", "NOTES.TXT"}},
      {"first in host order keeps a shared name",
       {"readme.txt", "README.TXT"},
       {"README.TXT", "README~1.TXT"}},
      {"long name", {"Long File Name.text"}, {"LONGFI~1.TEX"}},
      {"N counts within a basis",
       {"longname2.txt", "longname1.txt", "long name.docx"},
       {"LONGNA~1.DOC", "LONGNA~1.TXT", "LONGNA~2.TXT"}},
      {"last dot gives the extension", {"archive.tar.gz"}, {"ARCHIV~1.GZ"}},
      {"leading dot is no extension", {".bashrc"}, {"BASHRC~1"}},
      {"no extension", {"no-extension-here"}, {"NO-EXT~1"}},
      {"blanks and plus signs drop out", {"a b+c.txt"}, {"ABC~1.TXT"}},
      {"two dots", {"x..txt"}, {"X~1.TXT"}},
      {"nothing valid but the extension", {"\xE6\x97\xA5\xE6\x9C\xAC.txt"}, {"~1.TXT"}},
      {"not valid UTF-8",
       {"a\xFF"
        "b.txt"},
       {"AB~1.TXT"}},
      {"CP437 letters are valid", {"caf\xC3\xA9.txt"}, {"CAF\x82.TXT"}},
      {"an alias never takes a real name",
       {"LONGNA~1.TXT", "long name.txt"},
       {"LONGNA~1.TXT", "LONGNA~2.TXT"}},
  };
  for (const AliasCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DosNamesOf(c.hostNames), c.dosNames);
  }
}

TEST(ShortNames, TenthAliasShortensTheBasis) {
  std::vector<std::string> hostNames;
  // "~1" to "~9" leave room for six letters; "~10" takes three positions and leaves five, hence
  // LONGN~10.
  for (int i = 0; i < 10; ++i) hostNames.push_back("longname" + std::to_string(i) + ".txt");
  const std::vector<std::string> dosNames = DosNamesOf(hostNames);
  EXPECT_EQ(dosNames.front(), "LONGNA~1.TXT");
  EXPECT_EQ(dosNames.back(), "LONGN~10.TXT");
}

TEST(ShortNames, AliasesDoNotDependOnListingOrder) {
  EXPECT_EQ(DosNamesOf({"b long.txt", "a long.txt", "b"}),
            DosNamesOf({"b", "a long.txt", "b long.txt"}));
}

TEST(ShortNames, OneEntryOfARealFolder) {
  const test::TempDir dir;
  dir.Write("notes.txt", "");
  dir.Write("long name.txt", "");
  // This also creates sub, and its file must not affect the numbering in the folder above.
  dir.Write("sub/long name.txt", "");
  const std::string path = dir.path().string();
  EXPECT_EQ(ShortNameIn(path, "notes.txt"), "NOTES.TXT");
  EXPECT_EQ(ShortNameIn(path, "long name.txt"), "LONGNA~1.TXT");
  EXPECT_EQ(ShortNameIn(path, "sub"), "SUB");
  EXPECT_EQ(ShortNameIn(path, "missing.txt"), std::nullopt);
  // A folder that cannot be listed gives no name, just like a missing entry.
  EXPECT_EQ(ShortNameIn(path + "/missing", "long name.txt"), std::nullopt);
}

}  // namespace
}  // namespace paglet
