#include "dos/host_rename.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "support/temp_dir.h"

namespace paglet::test {
namespace {

// DOS looks before it renames; another program may create the name between
// the look and the rename. The host rename itself must refuse then too.
TEST(HostRenameTest, ATargetThatAppearedAfterTheCheckIsNeverReplaced) {
  TempDir dir;
  dir.Write("from.txt", "source");
  dir.Write("to.txt", "created meanwhile");
  const std::string from = (dir.path() / "from.txt").string();
  const std::string to = (dir.path() / "to.txt").string();
  EXPECT_EQ(RenameNoReplace(from, to), EEXIST);
  EXPECT_EQ(dir.Read("from.txt"), "source");
  EXPECT_EQ(dir.Read("to.txt"), "created meanwhile");

  std::filesystem::remove(dir.path() / "to.txt");
  EXPECT_EQ(RenameNoReplace(from, to), 0);
  EXPECT_FALSE(std::filesystem::exists(from));
  EXPECT_EQ(dir.Read("to.txt"), "source");
}

}  // namespace
}  // namespace paglet::test
