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
    dir.Write("Long Name.text", "L");
    dir.Write("sub/c.txt", "C");
    std::filesystem::create_directory(dir.path() / "other");
  }

  // The folder's files and what they hold, to show that nothing changed.
  std::vector<std::string> Contents() const {
    std::vector<std::string> all;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
      if (entry.is_regular_file()) {
        all.push_back(std::filesystem::relative(entry.path(), dir.path()).string() + "=" +
                      dir.Read(std::filesystem::relative(entry.path(), dir.path()).string()));
      }
    }
    std::sort(all.begin(), all.end());
    return all;
  }
};

struct RenameCase {
  const char* name;
  std::string from;
  std::string to;
  int code = 0;
};

TEST_F(RenameTest, RefusalsChangeNothing) {
  HostSettings host = Host();
  host.drives[3] = (dir.path() / "other").string();
  Dos twoDrives(host);
  Channels renamer(twoDrives, [this](int code) { raised.push_back(code); });

  const std::vector<RenameCase> cases = {
      {"to an existing file", "a.txt", "b.txt", failure::kFileAlreadyExists},
      {"to an existing file in other case", "a.txt", "B.TXT", failure::kFileAlreadyExists},
      {"to its own name", "a.txt", "a.txt", failure::kFileAlreadyExists},
      {"to its own name in capitals", "a.txt", "A.TXT", failure::kFileAlreadyExists},
      {"a missing file", "missing.txt", "new.txt", failure::kFileNotFound},
      {"a missing file to its own name", "missing.txt", "missing.txt", failure::kFileNotFound},
      {"from a missing folder", "nowhere\\a.txt", "new.txt", failure::kPathNotFound},
      {"into a missing folder", "a.txt", "nowhere\\new.txt", failure::kPathNotFound},
      {"from a missing drive", "Q:\\a.txt", "new.txt", failure::kPathNotFound},
      {"across drives", "a.txt", "D:\\new.txt", failure::kRenameAcrossDisks},
      {"a wildcard in the new name", "a.txt", "*.txt", failure::kBadFileName},
      {"a wildcard in the old name", "?.txt", "new.txt", failure::kBadFileName},
      {"a bad character", "a.txt", "a|b.txt", failure::kBadFileName},
      {"an empty new name", "a.txt", "", failure::kBadFileName},
      {"a folder as the new name", "a.txt", "sub\\", failure::kBadFileName},
      {"a device", "a.txt", "LPT1:", failure::kBadFileName},
      {"a name too long for the host", "a.txt", std::string(300, 'n'), failure::kBadFileName},
  };
  const std::vector<std::string> before = Contents();
  for (const RenameCase& c : cases) {
    SCOPED_TRACE(c.name);
    renamer.Rename(c.from, c.to);
    EXPECT_EQ(Raised(), std::vector<int>{c.code});
    EXPECT_EQ(Contents(), before);
  }
}

TEST_F(RenameTest, RenamesByAnyOfItsNames) {
  const std::vector<std::pair<std::string, std::string>> steps = {
      {"a.txt", "renamed.txt"},
      {"RENAMED.TXT", "sub\\moved.txt"},
      {"LONGNA~1.TEX", "short.txt"},
      {dir.DosPath() + "SHORT.TXT", "New Long Name.txt"},
  };
  for (const auto& [from, to] : steps) {
    SCOPED_TRACE(from);
    files.Rename(from, to);
    EXPECT_TRUE(Raised().empty());
  }
  EXPECT_EQ(Contents(), (std::vector<std::string>{"New Long Name.txt=L", "b.txt=B", "sub/c.txt=C",
                                                  "sub/moved.txt=A"}));
}

TEST_F(RenameTest, Delete) {
  files.Delete("A.TXT");
  files.Delete("LONGNA~1.TEX");
  EXPECT_TRUE(Raised().empty());
  EXPECT_EQ(Contents(), (std::vector<std::string>{"b.txt=B", "sub/c.txt=C"}));

  const std::vector<std::pair<std::string, int>> refusals = {
      {"a.txt", failure::kFileNotFound},  {"nowhere\\b.txt", failure::kPathNotFound},
      {"sub", failure::kPathAccessError}, {"LPT1:", failure::kBadFileName},
      {"", failure::kBadFileName},
  };
  for (const auto& [name, code] : refusals) {
    SCOPED_TRACE(name);
    files.Delete(name);
    EXPECT_EQ(Raised(), std::vector<int>{code});
  }
  EXPECT_EQ(Contents(), (std::vector<std::string>{"b.txt=B", "sub/c.txt=C"}));
}

}  // namespace
}  // namespace paglet::test
