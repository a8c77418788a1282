#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fileio/channels_fixture.h"
#include "pc/failure.h"

namespace paglet::test {
namespace {

using Codes = std::vector<Failure>;

class DevicesTest : public ChannelsTest {
 protected:
  // Makes channels whose printers stand on these targets.
  void Targets(std::string lpt1, std::string com2 = {}) {
    HostSettings host = Host();
    host.lpt1 = std::move(lpt1);
    host.com2 = std::move(com2);
    printers = std::make_unique<Dos>(host);
    devices = std::make_unique<Channels>(*printers);
  }

  // Writes to a printer and closes it.
  void Print(std::string_view device, std::string_view text) {
    Note(devices->Open(device, 3, OpenMode::Output));
    if (!devices->IsOpen(3)) return;
    Note(devices->WriteRecord(3, text));
    Note(devices->Close(3));
  }

  std::unique_ptr<Dos> printers;
  std::unique_ptr<Channels> devices;
};

TEST_F(DevicesTest, AFileTargetIsAppendedTo) {
  dir.Write("printer.out", "before\r\n");
  Targets((dir.path() / "printer.out").string());
  Print("LPT1:", "one");
  Print("lpt1:", "two");
  EXPECT_TRUE(Raised().empty());
  EXPECT_EQ(dir.Read("printer.out"), "before\r\none\r\ntwo\r\n");
}

TEST_F(DevicesTest, APipeTargetGetsEveryByte) {
  Targets("|cat > piped.out", "|cat >> com2.out");
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  Print("LPT1:", all);
  Print("COM2:", "serial");
  EXPECT_TRUE(Raised().empty());
  EXPECT_EQ(dir.Read("piped.out"), all + "\r\n");
  EXPECT_EQ(dir.Read("com2.out"), "serial\r\n");
}

// Writes never block: a command that reads more slowly than it is written
// to is waited for, and still gets every byte in order.
TEST_F(DevicesTest, MoreThanAPipeHoldsReachesACommandWhole) {
  Targets("|sleep 0.2; cat > piped.out");
  std::string text;
  for (int i = 0; i < 200000; ++i) text += std::to_string(i) + ' ';
  Print("LPT1:", text);
  EXPECT_TRUE(Raised().empty());
  EXPECT_EQ(dir.Read("piped.out"), text + "\r\n");
}

TEST_F(DevicesTest, NoTargetIsUnavailable) {
  Targets({});
  for (const char* device : {"LPT1:", "LPT2:", "COM1:", "COM2:"}) {
    SCOPED_TRACE(device);
    Note(devices->Open(device, 3, OpenMode::Output));
    Note(devices->Open(device, 3, OpenMode::Append));
    EXPECT_EQ(Raised(), (Codes{Failure::DeviceUnavailable, Failure::DeviceUnavailable}));
    EXPECT_FALSE(devices->IsOpen(3));
  }
}

TEST_F(DevicesTest, FailingTargetsAreNeverASilentSuccess) {
  struct Case {
    const char* name;
    std::string target;
    std::vector<Codes> accepted;
  };
  // A command that is not there may have ended before the text is written
  // (the write fails) or after (its exit status fails the close).
  const Codes fault{Failure::DeviceFault};
  const Codes ioError{Failure::DeviceIoError};
  const Codes both{Failure::DeviceIoError, Failure::DeviceFault};
  const std::vector<Case> cases = {
      {"a command that fails", "|cat > /dev/null; exit 3", {fault}},
      {"a command that is not there", "|no-such-command-here", {fault, ioError, both}},
      {"a full device", "/dev/full", {{Failure::DiskFull}}},
      {"a target in a missing folder",
       (dir.path() / "nowhere" / "out").string(),
       {{Failure::DeviceUnavailable}}},
      {"a folder", dir.path().string(), {{Failure::DeviceUnavailable}}},
      {"an empty command", "|", {{Failure::DeviceUnavailable}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Targets(c.target);
    Print("LPT1:", "text");
    const Codes got = Raised();
    EXPECT_NE(std::find(c.accepted.begin(), c.accepted.end(), got), c.accepted.end())
        << ::testing::PrintToString(got);
    EXPECT_FALSE(devices->IsOpen(3));
  }
}

TEST_F(DevicesTest, WritingToACommandThatHasEndedFails) {
  Targets("|exit 0");
  Note(devices->Open("LPT1:", 3, OpenMode::Output));
  // It is more than a pipe holds, so the write meets the closed end.
  Note(devices->WriteText(3, std::string(std::size_t{1} << 20, 'x')));
  Note(devices->Close(3));
  EXPECT_EQ(Raised(), Codes{Failure::DeviceIoError});
}

// A write's own SIGPIPE is held back and dropped, so a gone command is a
// failure code; one that another process sends meanwhile still ends PAGLET.
TEST_F(DevicesTest, ASignalSentFromOutsideDuringAWriteIsNotDropped) {
  Targets("|sleep 1; cat > /dev/null");
  EXPECT_EXIT(
      {
        const pid_t self = getpid();
        if (fork() == 0) {
          usleep(300'000);  // The write waits meanwhile for the command to read.
          kill(self, SIGPIPE);
          _exit(0);
        }
        Note(devices->Open("LPT1:", 3, OpenMode::Output));
        Note(devices->WriteText(3, std::string(std::size_t{1} << 20, 'x')));
        Note(devices->Close(3));
        std::exit(0);
      },
      testing::KilledBySignal(SIGPIPE), "");
}

}  // namespace
}  // namespace paglet::test
