/*
 * Pins down how a DOS name finds its host file, using a folder whose names differ in case, length
 * and encoding. The fixture below writes those files before each test, and the tests resolve names
 * through dos and compare the host path, the exists flag and the failure. Further tests tell
 * devices, pipes and fifos from files on disk, and check that the current directory in DOS form
 * resolves back to the same folder.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "dos/dos_fixture.h"
#include "dos/unique_fd.h"
#include "pc/failure.h"

namespace paglet::test {
namespace {

class NamesTest : public DosTest {
 protected:
  void SetUp() override {
    // README.TXT and readme.txt must be two files, so the folder has to be on a case-sensitive
    // file system. "\xC3\xA9" is one letter in UTF-8, while "\xFF" is never valid there, which
    // forces an alias for that name.
    for (const char* name : {"notes.txt", "README.TXT", "readme.txt", "Long File Name.text",
                             "sub/Inner.txt", "caf\xC3\xA9.txt", "bad\xFFname.txt"}) {
      dir.Write(name, name);
    }
  }
};

struct NameCase {
  std::string dosName;
  std::string found;  // It is relative to the folder, and empty for the folder itself.
};

TEST_F(NamesTest, ExistingNamesTheDosWayAndTheHostWay) {
  // An exact host name beats a match that ignores case: "readme.txt" finds its own file, though
  // README.TXT comes first in host order. Having lost the shared DOS name, that file also answers
  // to README~1.TXT. Byte 0x82 is the CP437 form of the accented letter in the UTF-8 host name.
  // Drive D stands for the sub folder here.
  const std::vector<NameCase> cases = {
      {"notes.txt", "notes.txt"},
      {"NOTES.TXT", "notes.txt"},
      {"README.TXT", "README.TXT"},
      {"readme.txt", "readme.txt"},
      {"Readme.Txt", "README.TXT"},  // The first in host-name order wins.
      {"README~1.TXT", "readme.txt"},
      {"LONGFI~1.TEX", "Long File Name.text"},
      {"longfi~1.tex", "Long File Name.text"},
      {"Long File Name.text", "Long File Name.text"},
      {"SUB\\INNER.TXT", "sub/Inner.txt"},
      {"sub/inner.txt", "sub/Inner.txt"},
      {"SUB\\..\\NOTES.TXT", "notes.txt"},
      {".\\NOTES.TXT", "notes.txt"},
      {"SUB\\", "sub"},
      {"SUB\\\\INNER.TXT", "sub/Inner.txt"},
      {"CAF\x82.TXT", "caf\xC3\xA9.txt"},
      {"BADNAM~1.TXT", "bad\xFFname.txt"},
      {"D:\\INNER.TXT", "sub/Inner.txt"},
      {"D:INNER.TXT", "sub/Inner.txt"},
      {"d:/inner.txt", "sub/Inner.txt"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.dosName);
    const HostName host = dos.Resolve(c.dosName);
    EXPECT_EQ(host.failure, std::nullopt);
    EXPECT_TRUE(host.exists);
    EXPECT_EQ(host.path, c.found.empty() ? dir.path().string() : HostPath(c.found));
  }
}

TEST_F(NamesTest, AbsoluteNamesOnDriveC) {
  // The names cover a path without a drive, a drive letter in either case, a way up and back down
  // through "..", and a plain host path with forward slashes.
  for (const std::string& name :
       {dir.DosPath() + "NOTES.TXT", "C:" + dir.DosPath() + "notes.txt",
        "c:" + dir.DosPath() + "..\\" + dir.path().filename().string() + "\\NOTES.TXT",
        HostPath("notes.txt")}) {
    SCOPED_TRACE(name);
    const HostName host = dos.Resolve(name);
    EXPECT_TRUE(host.exists);
    EXPECT_EQ(host.path, HostPath("notes.txt"));
    EXPECT_EQ(host.drive, 2);
  }
}

TEST_F(NamesTest, NamesThatLeadNowhere) {
  // ".." cannot climb above the root of a drive: "D:\\..\\NOTES.TXT" fails although notes.txt lies
  // in the parent of D's host folder. A file used as a folder fails like a missing folder.
  const std::vector<std::pair<std::string, Failure>> cases = {
      {"", Failure::BadFileName},
      {std::string(300, 'x') + ".txt", Failure::BadFileName},
      {"MISSING\\X.TXT", Failure::PathNotFound},
      {"NOTES.TXT\\X.TXT", Failure::PathNotFound},
      {"E:\\X.TXT", Failure::PathNotFound},
      {"D:\\..\\NOTES.TXT", Failure::PathNotFound},
      {"\\..\\X.TXT", Failure::PathNotFound},
  };
  for (const auto& [name, code] : cases) {
    // The cut keeps the 304-character name from flooding the trace.
    SCOPED_TRACE(name.substr(0, 40));
    EXPECT_EQ(dos.Resolve(name).failure, code);
  }
}

TEST_F(NamesTest, AMissingFileIsWhereItWouldBeCreatedWithTheNameAsGiven) {
  const HostName host = dos.Resolve("SUB\\New Name.Txt");
  EXPECT_EQ(host.failure, std::nullopt);
  EXPECT_FALSE(host.exists);
  // The folder that exists takes its host spelling, so SUB becomes sub. The last part keeps its
  // case and its blank and is not shortened to 8.3.
  EXPECT_EQ(host.path, HostPath("sub/New Name.Txt"));
  EXPECT_EQ(host.lastComponent, "New Name.Txt");
}

TEST_F(NamesTest, DevicesByNameInEitherCase) {
  EXPECT_EQ(Dos::DeviceNamed("LPT1:"), Device::Lpt1);
  EXPECT_EQ(Dos::DeviceNamed("com2:"), Device::Com2);
  EXPECT_EQ(Dos::DeviceNamed("LPT1"), std::nullopt);
  EXPECT_EQ(Dos::DeviceNamed("LPT3:"), std::nullopt);
}

// Text that arrives has no file behind its name to delete, rename or edit;
// a name that leads nowhere is left for the operation to report.
TEST_F(NamesTest, PipesAndFifosAreNotFilesOnDisk) {
  ASSERT_EQ(mkfifo(HostPath("fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink(HostPath("fifo"), HostPath("link"));
  int ends[2] = {-1, -1};
  ASSERT_EQ(pipe(ends), 0);
  // Both ends are held through the loop, because /proc/self/fd/N names the pipe only while that
  // descriptor is open.
  const UniqueFd reader(ends[0]);
  const UniqueFd writer(ends[1]);
  dir.Write("STDIN", "");  // Standard input is not kept in this run.
  const struct {
    std::string name;
    bool arrives;
  } cases[] = {
      {"FIFO", true},
      {"link", true},
      {"/proc/self/fd/" + std::to_string(reader.get()), true},
      {"NOTES.TXT", false},
      {"STDIN", false},
      {"NOSUCH.TXT", false},
      {"sub", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(dos.IsPipeOrStandardInput(c.name), c.arrives);
  }
}

TEST_F(NamesTest, CurrentDirectoryInDosForm) {
  bool ok = false;
  EXPECT_EQ(dos.GetCurrentDir(ok), dir.DosPath());
  EXPECT_TRUE(ok);
  {
    ChangeDir root("/");
    // The DOS form has no drive letter and ends in a backslash; at the root that leaves a single
    // one.
    EXPECT_EQ(dos.GetCurrentDir(ok), "\\");
    EXPECT_TRUE(ok);
  }
  // A folder name CP437 cannot show comes as its alias, which leads back.
  std::filesystem::create_directory(dir.path() / "\xE6\x97\xA5\xE6\x9C\xAC");
  ChangeDir inside(dir.path() / "\xE6\x97\xA5\xE6\x9C\xAC");
  const Text current = dos.GetCurrentDir(ok);
  // Neither character of the folder name exists in CP437, so nothing is left to stand before "~1".
  EXPECT_EQ(current, dir.DosPath() + "~1\\");
  EXPECT_EQ(dos.Resolve(current).path, HostPath("\xE6\x97\xA5\xE6\x9C\xAC"));
}

}  // namespace
}  // namespace paglet::test
