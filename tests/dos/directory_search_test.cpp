/*
 * Checks which host files a DOS search finds, under which names and in which order. A search
 * starts with FindFirstFile and goes on with FindNextFile, and both put their answer in the buffer
 * last given to SetTransferArea. The fixture sets that buffer before each test, and Search
 * collects names until a call finds nothing.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "dos/dos_fixture.h"

namespace paglet::test {
namespace {

class DirectorySearchTest : public DosTest {
 protected:
  void SetUp() override { dos.SetTransferArea(buffer); }

  // Returns every name a search gives, in order.
  std::vector<Text> Search(std::string_view pattern) {
    std::vector<Text> names;
    for (bool found = dos.FindFirstFile(pattern); found; found = dos.FindNextFile()) {
      names.push_back(FoundName(buffer));
    }
    return names;
  }

  FindBuffer buffer;
};

TEST_F(DirectorySearchTest, OrdinaryFilesOnlyInDosNameOrder) {
  for (const char* name :
       {"b.txt", "A.TXT", "c.doc", "Long Name.txt", ".hidden.txt", "sub/inner.txt"}) {
    dir.Write(name, "x");
  }
  std::filesystem::create_directory(dir.path() / "folder.txt");
  ASSERT_EQ(mkfifo(HostPath("fifo.txt").c_str(), 0600), 0);
  // A link to a file is listed like a file. The hidden file, the folder, the pipe and the link
  // without a target must stay out although their names end in .txt too.
  std::filesystem::create_symlink(dir.path() / "b.txt", dir.path() / "link.txt");
  std::filesystem::create_symlink(dir.path() / "gone", dir.path() / "dangling.txt");

  EXPECT_EQ(Search("*.TXT"), (std::vector<Text>{"A.TXT", "B.TXT", "LINK.TXT", "LONGNA~1.TXT"}));
  EXPECT_EQ(Search("*.*"),
            (std::vector<Text>{"A.TXT", "B.TXT", "C.DOC", "LINK.TXT", "LONGNA~1.TXT"}));
  EXPECT_EQ(Search("?.*"), (std::vector<Text>{"A.TXT", "B.TXT", "C.DOC"}));
}

TEST_F(DirectorySearchTest, EveryNameFoundLeadsBackToItsFile) {
  // The first two differ only in case, so they need different DOS names for both files to stay
  // reachable.
  for (const char* name : {"readme.txt", "README.TXT", "Long Name.txt", "bad\xFFname.txt",
                           "\xE6\x97\xA5\xE6\x9C\xAC.txt", "it's; $(x).txt"}) {
    dir.Write(name, name);
  }
  const std::vector<Text> names = Search("*.*");
  ASSERT_EQ(names.size(), 6u);
  std::vector<std::string> hostPaths;
  for (const Text& name : names) {
    // Eight characters, a dot and three more make 12.
    EXPECT_LE(name.size(), 12u) << name;
    const HostName host = dos.Resolve(name);
    ASSERT_TRUE(host.exists) << name;
    hostPaths.push_back(host.path);
  }
  // Sorting puts equal paths side by side, so unique reaches the end only if the six paths differ.
  std::sort(hostPaths.begin(), hostPaths.end());
  EXPECT_EQ(std::unique(hostPaths.begin(), hostPaths.end()), hostPaths.end());
}

TEST_F(DirectorySearchTest, FolderPartsAndDrives) {
  dir.Write("sub/one.txt", "1");
  dir.Write("sub/two.txt", "2");
  const std::vector<Text> both = {"ONE.TXT", "TWO.TXT"};
  EXPECT_EQ(Search("SUB\\*.TXT"), both);
  EXPECT_EQ(Search("sub/*.txt"), both);
  EXPECT_EQ(Search(dir.DosPath() + "SUB\\*.*"), both);
  EXPECT_EQ(Search("D:*.*"), both);
  EXPECT_EQ(Search("D:\\T*.*"), std::vector<Text>{"TWO.TXT"});
}

TEST_F(DirectorySearchTest, NothingFoundLeavesNoName) {
  dir.Write("a.txt", "x");
  EXPECT_TRUE(dos.FindFirstFile("A.TXT"));
  EXPECT_FALSE(dos.FindNextFile());
  // A search that runs out must also clear the name left by the match before it.
  EXPECT_EQ(FoundName(buffer), "");
  for (const char* pattern : {"*.DOC", "MISSING\\*.*", "E:*.*", "SUB\\", ""}) {
    SCOPED_TRACE(pattern);
    EXPECT_FALSE(dos.FindFirstFile(pattern));
    EXPECT_EQ(FoundName(buffer), "");
  }
}

TEST_F(DirectorySearchTest, SearchPositionSurvivesAnotherSearch) {
  for (const char* name : {"a.txt", "b.txt", "c.txt", "x.doc", "y.doc"}) dir.Write(name, "x");
  ASSERT_TRUE(dos.FindFirstFile("*.TXT"));
  EXPECT_EQ(FoundName(buffer), "A.TXT");

  FindBuffer listing;
  dos.SetTransferArea(listing);
  dos.FindFirstFile("*.DOC");
  EXPECT_EQ(FoundName(listing), "X.DOC");

  // The search position lives in the buffer, so putting the first buffer back resumes after A.TXT
  // and not in the *.DOC search.
  dos.SetTransferArea(buffer);
  ASSERT_TRUE(dos.FindNextFile());
  EXPECT_EQ(FoundName(buffer), "B.TXT");
}

TEST_F(DirectorySearchTest, FindDataRecordLayout) {
  dir.Write("notes.txt", "x");
  ASSERT_TRUE(dos.FindFirstFile("*.*"));
  ASSERT_EQ(buffer.record.size(), 43u);
  // The name starts at offset 30 and ends with a zero. The explicit length of 10 keeps that zero
  // in the expected string, which would otherwise stop before it.
  EXPECT_EQ(buffer.record.substr(30, 10), std::string("NOTES.TXT\0", 10));
  EXPECT_EQ(FoundName(buffer), "NOTES.TXT");
}

}  // namespace
}  // namespace paglet::test
