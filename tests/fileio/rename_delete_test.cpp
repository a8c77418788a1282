/*
 * Files in a temporary folder are renamed and deleted by DOS names, and each outcome is checked
 * twice: by the failures raised and by a listing of what the folder holds. Every test starts from
 * the same small tree, so the expected listings follow from it. Refused operations must raise
 * exactly one failure and leave the listing as it was.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "fileio/channels_fixture.h"
#include "pc/failure.h"

namespace paglet::test {
namespace {

class RenameTest : public ChannelsTest {
 protected:
  void SetUp() override {
    dir.Write("a.txt", "A");
    dir.Write("b.txt", "B");
    // This name does not fit 8.3, so the tests can also reach the file by its short name,
    // LONGNA~1.TEX.
    dir.Write("Long Name.text", "L");
    dir.Write("sub/c.txt", "C");
    std::filesystem::create_directory(dir.path() / "other");
  }

  // Returns the folder's files and what they hold, to show that nothing
  // changed.
  std::vector<std::string> Contents() const {
    std::vector<std::string> all;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
      // Folders are left out, so the empty "other" never shows in a listing.
      if (entry.is_regular_file()) {
        all.push_back(std::filesystem::relative(entry.path(), dir.path()).string() + "=" +
                      dir.Read(std::filesystem::relative(entry.path(), dir.path()).string()));
      }
    }
    // Directory iteration has no fixed order. The sort is by byte value, so "New Long Name.txt"
    // comes before "b.txt".
    std::sort(all.begin(), all.end());
    return all;
  }
};

struct RenameCase {
  const char* name;
  std::string from;
  std::string to;
  Failure code = Failure::IllegalArgument;
};

TEST_F(RenameTest, RefusalsChangeNothing) {
  HostSettings host = Host();
  // Index 3 is drive D:, which the case across drives needs as its target. The drives come from
  // the host settings, so this test makes its own Dos and Channels.
  host.drives[3] = (dir.path() / "other").string();
  Dos twoDrives(host);
  Channels renamer(twoDrives);

  // Some cases fix which check wins: a missing file renamed to its own name is FileNotFound, while
  // an existing one is FileAlreadyExists.
  const std::vector<RenameCase> cases = {
      {"to an existing file", "a.txt", "b.txt", Failure::FileAlreadyExists},
      {"to an existing file in other case", "a.txt", "B.TXT", Failure::FileAlreadyExists},
      {"to its own name", "a.txt", "a.txt", Failure::FileAlreadyExists},
      {"to its own name in capitals", "a.txt", "A.TXT", Failure::FileAlreadyExists},
      {"a missing file", "missing.txt", "new.txt", Failure::FileNotFound},
      {"a missing file to its own name", "missing.txt", "missing.txt", Failure::FileNotFound},
      {"from a missing folder", "nowhere\\a.txt", "new.txt", Failure::PathNotFound},
      {"into a missing folder", "a.txt", "nowhere\\new.txt", Failure::PathNotFound},
      {"from a missing drive", "Q:\\a.txt", "new.txt", Failure::PathNotFound},
      {"across drives", "a.txt", "D:\\new.txt", Failure::RenameAcrossDisks},
      {"a wildcard in the new name", "a.txt", "*.txt", Failure::BadFileName},
      {"a wildcard in the old name", "?.txt", "new.txt", Failure::BadFileName},
      {"a bad character", "a.txt", "a|b.txt", Failure::BadFileName},
      {"an empty new name", "a.txt", "", Failure::BadFileName},
      {"a folder as the new name", "a.txt", "sub\\", Failure::BadFileName},
      {"a device", "a.txt", "LPT1:", Failure::BadFileName},
      {"a name too long for the host", "a.txt", std::string(300, 'n'), Failure::BadFileName},
  };
  // One listing serves all cases, since none may change anything; a case that did would make the
  // later ones fail too.
  const std::vector<std::string> before = Contents();
  for (const RenameCase& c : cases) {
    SCOPED_TRACE(c.name);
    Note(renamer.Rename(c.from, c.to));
    EXPECT_EQ(Raised(), std::vector<Failure>{c.code});
    EXPECT_EQ(Contents(), before);
  }
}

TEST_F(RenameTest, RenamesByAnyOfItsNames) {
  // The order matters, as later steps use the names that earlier ones gave: "a.txt" becomes
  // "renamed.txt", is found again in capitals and moves into "sub". The long-named file is found
  // by its short name, then by its full DOS path.
  const std::vector<std::pair<std::string, std::string>> steps = {
      {"a.txt", "renamed.txt"},
      {"RENAMED.TXT", "sub\\moved.txt"},
      {"LONGNA~1.TEX", "short.txt"},
      {dir.DosPath() + "SHORT.TXT", "New Long Name.txt"},
  };
  for (const auto& [from, to] : steps) {
    SCOPED_TRACE(from);
    Note(files.Rename(from, to));
    EXPECT_TRUE(Raised().empty());
  }
  EXPECT_EQ(Contents(), (std::vector<std::string>{"New Long Name.txt=L", "b.txt=B", "sub/c.txt=C",
                                                  "sub/moved.txt=A"}));
}

TEST_F(RenameTest, Delete) {
  Note(files.Delete("A.TXT"));
  Note(files.Delete("LONGNA~1.TEX"));
  EXPECT_TRUE(Raised().empty());
  EXPECT_EQ(Contents(), (std::vector<std::string>{"b.txt=B", "sub/c.txt=C"}));

  // "a.txt" is missing here only because it was deleted above. "sub" exists but is a folder, so
  // its failure differs from that of a missing name.
  const std::vector<std::pair<std::string, Failure>> refusals = {
      {"a.txt", Failure::FileNotFound},  {"nowhere\\b.txt", Failure::PathNotFound},
      {"sub", Failure::PathAccessError}, {"LPT1:", Failure::BadFileName},
      {"", Failure::BadFileName},
  };
  for (const auto& [name, code] : refusals) {
    SCOPED_TRACE(name);
    Note(files.Delete(name));
    EXPECT_EQ(Raised(), std::vector<Failure>{code});
  }
  // The listing is compared once after all refusals, so a mismatch here does not tell which name
  // caused it.
  EXPECT_EQ(Contents(), (std::vector<std::string>{"b.txt=B", "sub/c.txt=C"}));
}

}  // namespace
}  // namespace paglet::test
