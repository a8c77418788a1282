/*
 * Exercises numbered file channels against real files in a temporary folder: opening by DOS-style
 * names, reading, writing, positioning, and the failure code each refusal gives. Every test works
 * through the fixture's channels, and an operation's outcome goes to Note, which stores its
 * failure and hands back its value. Raised then returns the stored failures in order and empties
 * the list, so one check covers just the operations since the last. Two tests lower a resource
 * limit of the whole process and must put it back before going on.
 */
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fileio/channels_fixture.h"
#include "pc/failure.h"

namespace paglet::test {
namespace {

using Codes = std::vector<Failure>;

// The counter is an int because a char type could not reach 256 to end the loop. The result holds
// the bytes a text reader might treat specially, such as zero, CR, LF and Ctrl+Z.
std::string AllByteValues() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

TEST_F(ChannelsTest, OpenForInputRefusals) {
  dir.Write("sub/a.txt", "a");
  std::filesystem::create_directory(dir.path() / "folder");
  std::filesystem::create_symlink(dir.path() / "gone", dir.path() / "dangling");

  // A missing last part gives FileNotFound, as does a link whose target is gone, while a missing
  // folder or an unmapped drive gives PathNotFound. Names that exist but are no regular file, and
  // the printer device, give PathAccessError.
  const std::vector<std::pair<std::string, Failure>> cases = {
      {"missing.txt", Failure::FileNotFound},
      {"dangling", Failure::FileNotFound},
      {"nowhere\\a.txt", Failure::PathNotFound},
      {"Q:\\a.txt", Failure::PathNotFound},
      {"", Failure::BadFileName},
      {"folder", Failure::PathAccessError},
      {"sub\\", Failure::PathAccessError},
      {"/dev/null", Failure::PathAccessError},
      {"LPT1:", Failure::PathAccessError},
  };
  // Channel 1 serves every case, which works only because a refused open leaves it closed.
  for (const auto& [name, code] : cases) {
    SCOPED_TRACE(name);
    Note(files.Open(name, 1, OpenMode::Input));
    EXPECT_EQ(Raised(), Codes{code});
    EXPECT_FALSE(files.IsOpen(1));
  }
}

TEST_F(ChannelsTest, ASocketIsRefused) {
  const std::string path = (dir.path() / "sock").string();
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The copy stops one byte short of the field, so the zeroed structure still ends the path with a
  // zero. Binding is what creates the socket's entry in the folder.
  path.copy(address.sun_path, sizeof(address.sun_path) - 1);
  ASSERT_EQ(bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
  Note(files.Open("sock", 1, OpenMode::Input));
  EXPECT_EQ(Raised(), Codes{Failure::PathAccessError});
  close(sock);
}

TEST_F(ChannelsTest, ChannelNumbersAndModes) {
  dir.Write("a.txt", "line\r\n");
  // Channels run from 1 to 3, so 0 and 4 are refused just outside each end.
  Note(files.Open("a.txt", 0, OpenMode::Input));
  Note(files.Open("a.txt", 4, OpenMode::Input));
  EXPECT_EQ(Raised(), (Codes{Failure::BadFileNumber, Failure::BadFileNumber}));

  Note(files.Open("a.txt", 1, OpenMode::Input));
  Note(files.Open("a.txt", 1, OpenMode::Input));
  EXPECT_EQ(Raised(), Codes{Failure::FileAlreadyOpen});
  Note(files.WriteText(1, "x"));
  EXPECT_EQ(Raised(), Codes{Failure::BadFileMode});

  Note(files.Open("b.txt", 2, OpenMode::Output));
  EXPECT_EQ(Note(files.ReadLine(2)), "");
  EXPECT_EQ(Raised(), Codes{Failure::BadFileMode});

  // Channel 3 is a valid number but not open, which gives the same code as a number out of range.
  // A failed read yields an empty line and a failed AtEnd yields true, so a loop reading until the
  // end would stop.
  EXPECT_EQ(Note(files.ReadLine(3)), "");
  EXPECT_TRUE(Note(files.AtEnd(3)));
  EXPECT_EQ(Raised(), (Codes{Failure::BadFileNumber, Failure::BadFileNumber}));

  Note(files.Close(1));
  Note(files.Close(1));  // Closing a closed channel does nothing.
  Note(files.Close(3));
  EXPECT_TRUE(Raised().empty());
  Note(files.CloseAll());
  EXPECT_FALSE(files.IsOpen(2));
  EXPECT_EQ(dir.Read("a.txt"), "line\r\n");
}

TEST_F(ChannelsTest, BytesAreReadAndWrittenByteForByte) {
  const std::string all = AllByteValues();
  Note(files.Open("copy.bin", 2, OpenMode::Output));
  Note(files.WriteText(2, all));
  Note(files.WriteRecord(2, "rec"));
  Note(files.Close(2));
  EXPECT_EQ(dir.Read("copy.bin"), all + "rec\r\n");

  Note(files.Open("copy.bin", 1, OpenMode::Input));
  // 256 byte values, 3 for "rec" and 2 for its CR LF make 261.
  EXPECT_EQ(Note(files.Length(1)), 261);
  EXPECT_EQ(Note(files.ReadBytes(1, 100)), all.substr(0, 100));
  // Asking for 1000 bytes with 161 left gives those 161 and no failure. Only a read that starts at
  // the end raises InputPastEnd.
  EXPECT_EQ(Note(files.ReadBytes(1, 1000)), all.substr(100) + "rec\r\n");
  // Positions count from 1, so after all 261 bytes the next one is 262.
  EXPECT_EQ(Note(files.Position(1)), 262);
  EXPECT_TRUE(Raised().empty());
  EXPECT_EQ(Note(files.ReadBytes(1, 10)), "");
  EXPECT_EQ(Raised(), Codes{Failure::InputPastEnd});
}

TEST_F(ChannelsTest, ReadAtLeavesTheReadPositionAlone) {
  dir.Write("a.txt",
            "first\r\nsecond\x1A"
            "after");
  Note(files.Open("a.txt", 1, OpenMode::Input));
  EXPECT_EQ(Note(files.ReadLine(1)), "first");
  std::string block(64, '\0');
  // ReadAt takes an offset counted from 0 and returns how many bytes it put in the block; the rest
  // of the block keeps its old contents.
  const std::size_t got = Note(files.ReadAt(1, 0, block));
  EXPECT_EQ(block.substr(0, got),
            "first\r\nsecond\x1A"
            "after");  // Ctrl+Z is only a byte here.
  EXPECT_EQ(Note(files.ReadAt(1, 100, block)), 0u);
  // "first" and its CR LF are 7 bytes, so the next line starts at position 8, untouched by both
  // ReadAt calls. ReadLine, unlike ReadAt, stops at the Ctrl+Z.
  EXPECT_EQ(Note(files.Position(1)), 8);
  EXPECT_EQ(Note(files.ReadLine(1)), "second");
  EXPECT_TRUE(Raised().empty());
}

TEST_F(ChannelsTest, OutputEmptiesAndAppendAdds) {
  dir.Write("a.txt", "old contents");
  // The name differs from the file on disk only in case, so the existing a.txt is emptied and no
  // second file appears beside it.
  Note(files.Open("A.TXT", 3, OpenMode::Output));
  Note(files.WriteRecord(3, "one"));
  Note(files.Close(3));
  Note(files.Open("a.txt", 3, OpenMode::Append));
  Note(files.WriteRecord(3, "two"));
  Note(files.Close(3));
  Note(files.Open("new.txt", 3, OpenMode::Append));
  Note(files.WriteText(3, "three"));
  Note(files.Close(3));
  EXPECT_TRUE(Raised().empty());
  EXPECT_EQ(dir.Read("a.txt"), "one\r\ntwo\r\n");
  EXPECT_EQ(dir.Read("new.txt"), "three");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "A.TXT"));
}

// The copy compares only the texts of its two names; a file open on one
// channel is never emptied through another of its names.
TEST_F(ChannelsTest, AFileOpenOnOneChannelIsNotOpenedForWritingOnAnother) {
  dir.Write("Long Name.txt", "source");
  Note(files.Open("Long Name.txt", 1, OpenMode::Input));
  // Both names lead to the file on channel 1, one by its short form and one by another case and a
  // folder prefix. Channel 2 stays free after each refusal.
  Note(files.Open("LONGNA~1.TXT", 2, OpenMode::Output));
  Note(files.Open(".\\long name.txt", 2, OpenMode::Append));
  EXPECT_EQ(Raised(), (Codes{Failure::FileAlreadyOpen, Failure::FileAlreadyOpen}));
  Note(files.Open("LONGNA~1.TXT", 2, OpenMode::Input));  // Reading it twice is harmless.
  EXPECT_TRUE(Raised().empty());
  EXPECT_EQ(Note(files.ReadLine(1)), "source");
  Note(files.CloseAll());
  EXPECT_EQ(dir.Read("Long Name.txt"), "source");
}

TEST_F(ChannelsTest, NewFilesKeepTheNameAsGiven) {
  Note(files.Open("Mixed Case Name.Text", 3, OpenMode::Output));
  Note(files.Close(3));
  EXPECT_TRUE(Raised().empty());
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "Mixed Case Name.Text"));
}

TEST_F(ChannelsTest, OutputRefusals) {
  std::filesystem::create_directory(dir.path() / "folder");
  // A plain open of a pipe for writing waits for a reader, so this case would hang if the channel
  // did not refuse it.
  ASSERT_EQ(mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
  const std::vector<std::pair<std::string, Failure>> cases = {
      {"a?b.txt", Failure::BadFileName},
      {"star*.txt", Failure::BadFileName},
      {"ab:c.txt", Failure::BadFileName},
      {"x:y.txt", Failure::PathNotFound},  // Drive X: is not there.
      {"pipe|.txt", Failure::BadFileName},
      {std::string("ctl\x01.txt"), Failure::BadFileName},
      {std::string(300, 'n'), Failure::BadFileName},
      {"nowhere\\a.txt", Failure::PathNotFound},
      {"folder", Failure::PathAccessError},
      {"fifo", Failure::PathAccessError},
  };
  for (const auto& [name, code] : cases) {
    SCOPED_TRACE(name.substr(0, 20));
    Note(files.Open(name, 3, OpenMode::Output));
    EXPECT_EQ(Raised(), Codes{code});
    EXPECT_FALSE(files.IsOpen(3));
  }
  // Nothing was created on the way.
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    left.push_back(entry.path().filename().string());
  }
  // The directory iterator gives entries in no fixed order.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"fifo", "folder"}));
}

TEST_F(ChannelsTest, PermissionRefusalsChangeNothing) {
  // Root passes the permission checks, so none of the refusals below would happen.
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  dir.Write("locked.txt", "keep");
  std::filesystem::permissions(dir.path() / "locked.txt", std::filesystem::perms::none);
  Note(files.Open("locked.txt", 1, OpenMode::Input));
  Note(files.Open("locked.txt", 3, OpenMode::Output));
  EXPECT_EQ(Raised(), (Codes{Failure::PermissionDenied, Failure::PermissionDenied}));
  // Read permission comes back so that the test itself can look at the contents.
  std::filesystem::permissions(dir.path() / "locked.txt", std::filesystem::perms::owner_read);
  EXPECT_EQ(dir.Read("locked.txt"), "keep");

  dir.Write("shut/inside.txt", "keep");
  // Without write permission on the folder its entries can be found but not added, renamed or
  // removed, whatever the file's own permissions are.
  std::filesystem::permissions(
      dir.path() / "shut", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  Note(files.Rename("shut\\inside.txt", "shut\\moved.txt"));
  Note(files.Delete("shut\\inside.txt"));
  Note(files.Open("shut\\new.txt", 3, OpenMode::Output));
  EXPECT_EQ(Raised(), (Codes{Failure::PermissionDenied, Failure::PermissionDenied,
                             Failure::PermissionDenied}));
  EXPECT_EQ(dir.Read("shut/inside.txt"), "keep");
}

// A file-size limit stands in for a full disk: the write fails with 61, and
// PAGLET is not ended by the host's signal for it.
TEST_F(ChannelsTest, FullDiskRaises61) {
  rlimit previous{};
  getrlimit(RLIMIT_FSIZE, &previous);
  rlimit small = previous;
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  Note(files.Open("big.txt", 3, OpenMode::Output));
  // Of the 4000 bytes the first 1000 fit under the limit and stay in the file. The later Close
  // adds no second failure.
  Note(files.WriteText(3, std::string(4000, 'x')));
  setrlimit(RLIMIT_FSIZE, &previous);
  Note(files.Close(3));
  EXPECT_EQ(Raised(), Codes{Failure::DiskFull});
  EXPECT_EQ(std::filesystem::file_size(dir.path() / "big.txt"), 1000u);
}

TEST_F(ChannelsTest, TooManyFilesRaises67) {
  dir.Write("a.txt", "a");
  rlimit previous{};
  getrlimit(RLIMIT_NOFILE, &previous);
  // dup returns the lowest free descriptor. If that is 7, then 0 to 6 are taken, and a limit of 7
  // leaves no number for the next open.
  const int lowestFree = dup(0);
  close(lowestFree);
  rlimit few = previous;
  few.rlim_cur = static_cast<rlim_t>(lowestFree);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &few), 0);
  // Nothing but the open runs without a free descriptor: UBSan checks a
  // member call through a pipe of its own, and finds none to make.
  const auto opened = files.Open("a.txt", 1, OpenMode::Input);
  setrlimit(RLIMIT_NOFILE, &previous);
  Note(opened);
  EXPECT_EQ(Raised(), Codes{Failure::TooManyFiles});
}

TEST_F(ChannelsTest, AZeroByteInANameFindsNothingElse) {
  dir.Write("abc", "abc");
  // The explicit length keeps the zero byte and what follows it; as a C string the name would end
  // at "abc" and match the existing file.
  Note(files.Open(std::string("abc\0def", 7), 1, OpenMode::Input));
  Note(files.Open(std::string("abc\0def", 7), 2, OpenMode::Output));
  EXPECT_EQ(Raised(), (Codes{Failure::FileNotFound, Failure::BadFileName}));
  EXPECT_EQ(dir.Read("abc"), "abc");
}

TEST_F(ChannelsTest, AFileThatShrinksOrGrowsWhileOpen) {
  dir.Write("log.txt", std::string(300'000, 'a') + "\nend\n");
  Note(files.Open("log.txt", 1, OpenMode::Input));
  EXPECT_EQ(Note(files.ReadLine(1)).size(), 300'000u);

  std::filesystem::resize_file(dir.path() / "log.txt", 10);
  // Length follows the file's present size, not its size at the open.
  EXPECT_EQ(Note(files.Length(1)), 10);
  // What is still there is read, then the end.
  while (!Note(files.AtEnd(1))) Note(files.ReadLine(1));
  EXPECT_TRUE(Raised().empty());

  std::ofstream(dir.path() / "log.txt", std::ios::app) << "0123456789more\n";
  // The 10 bytes left by the cut put the first appended byte at position 11. Adding 15 bytes makes
  // the length 25, and moving the position clears the earlier end.
  Note(files.SetPosition(1, 11));
  EXPECT_FALSE(Note(files.AtEnd(1)));
  EXPECT_EQ(Note(files.ReadLine(1)), "0123456789more");
  EXPECT_EQ(Note(files.Length(1)), 25);
  EXPECT_TRUE(Raised().empty());
}

TEST_F(ChannelsTest, SetPositionBelowOneIsAnIllegalArgument) {
  dir.Write("a.txt", "ab");
  Note(files.Open("a.txt", 1, OpenMode::Input));
  Note(files.SetPosition(1, 0));
  EXPECT_EQ(Raised(), Codes{Failure::IllegalArgument});
  // The refused move leaves the position at the start, and a last line without a line end is still
  // returned whole.
  EXPECT_EQ(Note(files.ReadLine(1)), "ab");
}

}  // namespace
}  // namespace paglet::test
