#include "dos/kept_input.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "fileio/channels_fixture.h"
#include "pc/failure.h"
#include "support/compressed.h"
#include "support/harness.h"
#include "support/keys.h"

namespace paglet::test {
namespace {

using keys::Char;

using Codes = std::vector<Failure>;

// The read end of a pipe is kept as standard input; the test holds its write
// end.
struct StandardInputPipe {
  explicit StandardInputPipe(Dos& dos, const std::string& tempFolder = "/tmp") {
    int ends[2] = {-1, -1};
    EXPECT_EQ(pipe2(ends, O_CLOEXEC), 0);
    writeEnd = UniqueFd(ends[1]);
    int error = 0;
    std::optional<KeptInput> kept = KeptInput::Start(UniqueFd(ends[0]), tempFolder, error);
    EXPECT_TRUE(kept.has_value()) << error;
    input = std::make_shared<KeptInput>(std::move(*kept));
    dos.Keep(input, "STDIN");
  }
  void Send(std::string_view text) const {
    EXPECT_EQ(write(writeEnd.get(), text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  std::shared_ptr<KeptInput> input;
  UniqueFd writeEnd;
};

class KeptInputTest : public ChannelsTest {
 protected:
  void SetUp() override {
    files.SetWaitStop([this] { return keyWaiting; });
  }
  bool keyWaiting = false;
};

TEST_F(KeptInputTest, ReadsPastWhatArrivedWaitForMoreAndAKeyStopsTheWait) {
  StandardInputPipe in(dos);
  in.Send("first\nsec");
  Note(files.Open("stdin", 1, OpenMode::Input));
  EXPECT_EQ(Note(files.Length(1)), 9);  // This much has arrived.
  EXPECT_EQ(Note(files.ReadLine(1)), "first");

  // The rest of the line comes later: the read waits for it.
  std::thread later([&in] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    in.Send("ond\nthird");
  });
  EXPECT_EQ(Note(files.ReadLine(1)), "second");
  later.join();

  // Nothing more arrives: a waiting key ends the wait, a line gives what of
  // it arrived, and the end of what arrived reads as the end for now, with
  // nothing raised.
  keyWaiting = true;
  EXPECT_EQ(Note(files.ReadLine(1)), "third");
  EXPECT_TRUE(Note(files.AtEnd(1)));
  EXPECT_FALSE(Note(files.WaitForInputEnd(1, [this] { return keyWaiting; })));
  EXPECT_TRUE(Raised().empty());

  keyWaiting = false;
  in.Send("\nfourth\n");
  in.writeEnd.Close();
  EXPECT_TRUE(Note(files.WaitForInputEnd(1, [this] { return keyWaiting; })));
  EXPECT_EQ(Note(files.Length(1)), 26);
  EXPECT_EQ(Note(files.ReadLine(1)), "");  // The rest of "third" is its line end.
  EXPECT_EQ(Note(files.ReadLine(1)), "fourth");
  EXPECT_TRUE(Note(files.AtEnd(1)));

  // Opened again, it shows the same text from its start.
  Note(files.Close(1));
  Note(files.Open("STDIN", 1, OpenMode::Input));
  EXPECT_EQ(Note(files.ReadBytes(1, 100)), "first\nsecond\nthird\nfourth\n");
  EXPECT_TRUE(Raised().empty());
}

TEST_F(KeptInputTest, AFifoWithNoWriterOpensAtOnceAndIsKeptForTheRun) {
  ASSERT_EQ(mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
  Note(files.Open("fifo", 1, OpenMode::Input));
  ASSERT_TRUE(files.IsOpen(1));
  keyWaiting = true;  // A key such as Escape ends the wait for a writer.
  EXPECT_TRUE(Note(files.AtEnd(1)));
  EXPECT_EQ(Note(files.Length(1)), 0);

  keyWaiting = false;
  {
    const UniqueFd writer(open((dir.path() / "fifo").c_str(), O_WRONLY | O_CLOEXEC));
    ASSERT_TRUE(writer);
    ASSERT_EQ(write(writer.get(), "sent\n", 5), 5);
  }
  EXPECT_EQ(Note(files.ReadLine(1)), "sent");
  EXPECT_TRUE(Note(files.AtEnd(1)));  // The writer has gone, so this is its end.
  Note(files.Close(1));
  // What it sent is gone from the FIFO, not from PAGLET.
  Note(files.Open(dir.DosPath() + "FIFO", 1, OpenMode::Input));
  EXPECT_EQ(Note(files.ReadLine(1)), "sent");
  EXPECT_TRUE(Raised().empty());
}

// Their reported size is 0 (or a page); read as they arrive, their length
// is their content.
TEST_F(KeptInputTest, FilesWhoseSizeIsNotTheirContentShowTheirTrueLength) {
  for (const char* name :
       {"/proc/self/maps", "/proc/self/status", "/sys/kernel/mm/transparent_hugepage/enabled"}) {
    if (!std::filesystem::exists(name)) continue;
    SCOPED_TRACE(name);
    Note(files.Open(name, 1, OpenMode::Input));
    const std::int64_t length = Note(files.Length(1));
    EXPECT_GT(length, 0);
    EXPECT_EQ(static_cast<std::int64_t>(Note(files.ReadBytes(1, 1 << 20)).size()), length);
    Note(files.Close(1));
  }
  // An ordinary empty file stays one.
  dir.Write("empty.txt", "");
  Note(files.Open("empty.txt", 1, OpenMode::Input));
  EXPECT_TRUE(Note(files.AtEnd(1)));
  EXPECT_EQ(Raised(), Codes{});
}

TEST_F(KeptInputTest, NoRoomToKeepTheInputIsAFailure) {
  int error = 0;
  EXPECT_FALSE(KeptInput::Start(UniqueFd(dup(0)), (dir.path() / "missing").string(), error));
  EXPECT_EQ(error, ENOENT);

  // With a full temporary folder, what was kept stays readable and the rest
  // is a failure, not an end.
  StandardInputPipe in(dos, dir.path().string());
  in.Send(std::string(3000, 'x'));
  rlimit previous{};
  getrlimit(RLIMIT_FSIZE, &previous);
  rlimit small = previous;
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  Note(files.Open("STDIN", 1, OpenMode::Input));
  setrlimit(RLIMIT_FSIZE, &previous);
  EXPECT_EQ(Raised(), Codes{Failure::DiskFull});
}

// Keeps a pipe as the whole program's standard input and returns its write
// end.
UniqueFd PipeInto(test::Harness& h) {
  int ends[2] = {-1, -1};
  EXPECT_EQ(pipe2(ends, O_CLOEXEC), 0);
  int error = 0;
  std::optional<KeptInput> kept = KeptInput::Start(UniqueFd(ends[0]), "/tmp", error);
  EXPECT_TRUE(kept.has_value()) << error;
  h.standardInput = std::make_shared<KeptInput>(std::move(*kept));
  return UniqueFd(ends[1]);
}

// `paglet < big` with a full temporary folder reports it, and the run ends
// with 1 whatever the user does after it.
TEST(KeptStandardInput, ThatCannotBeKeptEndsTheRunWith1) {
  test::Harness h;
  UniqueFd writeEnd = PipeInto(h);
  const std::string text(3000, 'x');
  ASSERT_EQ(write(writeEnd.get(), text.data(), text.size()), 3000);
  writeEnd.Close();
  h.keys.Press(Char('x'));
  h.keys.Press(keys::kEscape);
  rlimit previous{};
  getrlimit(RLIMIT_FSIZE, &previous);
  rlimit small = previous;
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const int status = h.Launch({});
  setrlimit(RLIMIT_FSIZE, &previous);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(h.RowTrimmed(1), "");
}

// `printf ... | paglet` where the text comes only after PAGLET has opened
// it: the encoding is judged by what has arrived, again as more arrives,
// until the whole sample or the input's end is there.
TEST(KeptInputEncoding, IsJudgedByWhatHasArrivedUntilTheSampleOrTheEnd) {
  const struct {
    const char* name;
    std::vector<std::string> sends;  // Each comes some time after the one before.
    std::vector<std::string> rows;   // Rows 2, 3, ... as shown, the end mark left out.
  } cases[] = {
      {"a UTF-8 line after the opening", {"caf\xC3\xA9\n"}, {"caf\x82"}},
      {"UTF-8 after an ASCII line",
       {"plain\n", "na\xC3\xAFve \xE2\x94\x80\n"},
       {"plain", "na\x8Bve \xC4"}},
      {"a byte-order mark that comes late",
       {"\xEF\xBB\xBF"
        "caf\xC3\xA9\n"},
       {"caf\x82"}},
      {"CP437 bytes", {"caf\x82 na\x8Bve\n"}, {"caf\x82 na\x8Bve"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::Harness h;
    UniqueFd writeEnd = PipeInto(h);
    std::thread sender([&c, &writeEnd] {
      for (const std::string& text : c.sends) {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        for (std::size_t done = 0; done < text.size();) {
          const ssize_t wrote = write(writeEnd.get(), text.data() + done, text.size() - done);
          ASSERT_GT(wrote, 0);
          done += static_cast<std::size_t>(wrote);
        }
      }
      writeEnd.Close();
    });
    h.Launch({});
    sender.join();
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      std::string shown = h.RowTrimmed(static_cast<int>(i) + 2);
      if (!shown.empty() && shown.back() == '\xFE') shown.pop_back();
      EXPECT_EQ(shown, c.rows[i]);
    }
  }
}

// At Ctrl+PgDn while the input still arrives, the wait for its end says what
// it waits for, with what has arrived.
TEST(KeptInputEnd, TheWaitForItShowsWhatHasArrived) {
  test::Harness h;
  UniqueFd writeEnd = PipeInto(h);
  std::string first;
  for (int i = 10; i < 40; ++i) first += "line " + std::to_string(i) + "\n";  // 240 bytes.
  ASSERT_EQ(write(writeEnd.get(), first.data(), first.size()), 240);
  std::thread sender([&writeEnd] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_EQ(write(writeEnd.get(), "last\n", 5), 5);
    writeEnd.Close();
  });
  h.keys.Press(keys::kCtrlPgDn);
  std::string waiting;
  h.keys.Then([&h, &waiting] { waiting = h.RowTrimmed(10); });
  h.Launch({});
  sender.join();
  EXPECT_EQ(waiting, "Finding end of file...240 bytes");
  EXPECT_EQ(h.RowTrimmed(25).substr(0, 10), " Page: 2  ");
}

// Ctrl+PgDn while the input still arrives: keys typed during the wait for
// its end are kept, as the scan keeps them, and the wait goes on. Once the
// input has ended the last page is shown, and then they act on it.
TEST(KeptInputEnd, KeysTypedDuringTheWaitForItActOnTheLastPage) {
  test::Harness h;
  UniqueFd writeEnd = PipeInto(h);
  std::string text;
  for (int i = 1; i <= 100; ++i) text += "line " + std::to_string(i) + "\n";
  const std::size_t firstPart = text.find("line 61");
  ASSERT_EQ(write(writeEnd.get(), text.data(), firstPart), static_cast<ssize_t>(firstPart));
  std::thread sender([&writeEnd, &text, firstPart] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::size_t rest = text.size() - firstPart;
    ASSERT_EQ(write(writeEnd.get(), text.data() + firstPart, rest), static_cast<ssize_t>(rest));
    writeEnd.Close();
  });
  h.keys.Press(keys::kCtrlPgDn);
  h.keys.TypeAhead(keys::kPgUp);  // It comes at "Finding end of file...".
  h.Launch({});
  sender.join();
  EXPECT_TRUE(h.paglet->pages.endKnown);
  EXPECT_EQ(h.paglet->pages.lastKnownPage, 4);
  EXPECT_EQ(h.RowTrimmed(2), "line 70\xFE") << "PgUp from the last page";
}

// A search while the input still arrives, with the wait for its end stopped
// by Escape, examines every page that has arrived, not only those paged
// through.
TEST(KeptInputEnd, ASearchAfterTheWaitIsStoppedExaminesEveryPageThatArrived) {
  test::Harness h;
  UniqueFd writeEnd = PipeInto(h);
  std::string first;
  for (int i = 1; i <= 30; ++i) first += "line " + std::to_string(i) + "\n";
  ASSERT_EQ(write(writeEnd.get(), first.data(), first.size()), static_cast<ssize_t>(first.size()));
  std::string more;
  for (int i = 31; i <= 70; ++i)
    more += "line " + std::to_string(i) + (i == 60 ? " needle\n" : "\n");
  h.keys.Press(Key::Character('>'));
  h.keys.Then([&writeEnd, &more] {
    ASSERT_EQ(write(writeEnd.get(), more.data(), more.size()), static_cast<ssize_t>(more.size()));
  });
  h.keys.TypeAhead(Key::Character('\x1b'));  // It comes at "Finding end of file...".
  h.keys.Type("needle");
  h.keys.Press(Key::Character('\r'));
  h.keys.Press(Key::Character('\r'));  // The search is not case sensitive.
  h.Launch({});
  EXPECT_EQ(h.RowTrimmed(2), "line 47\xFE") << "page 3, line 60 on it";
  EXPECT_EQ(h.RowTrimmed(15).substr(0, 14), "line 60 needle");
  EXPECT_EQ(h.RowTrimmed(25).substr(0, 10), " Page: 3  ");
}

// Text from another program is formatted, a named file is not, unless the
// host says otherwise.
TEST_F(KeptInputTest, FormattingIsOnForItUnlessTheHostSaysOtherwise) {
  dir.Write("NAMED.TXT", "N\bN\n");
  // It is kept as it is decoded, but is a named file all the same.
  dir.Write("NAMED.GZ", Compressed(Compression::Gzip, "N\bN\n"));
  const struct {
    FormattingChoice choice;
    bool kept;
    bool named;
  } cases[] = {
      {FormattingChoice::Auto, true, false},
      {FormattingChoice::On, true, true},
      {FormattingChoice::Off, false, false},
  };
  for (const auto& c : cases) {
    HostSettings host = Host();
    host.formatting = c.choice;
    Dos withHost{host};
    Channels channels{withHost};
    StandardInputPipe in(withHost);
    in.Send("N\bN\n");
    EXPECT_EQ(channels.Open("stdin", 1, OpenMode::Input), std::nullopt);
    EXPECT_EQ(channels.Open("NAMED.TXT", 2, OpenMode::Input), std::nullopt);
    EXPECT_EQ(channels.Open("NAMED.GZ", 3, OpenMode::Input), std::nullopt);
    EXPECT_EQ(channels.Form(1).formatted, c.kept);
    EXPECT_EQ(channels.Form(2).formatted, c.named);
    EXPECT_EQ(channels.Form(3).formatted, c.named);
    EXPECT_EQ(channels.ReadLine(1).value, c.kept ? "N" : "N\bN");
    EXPECT_EQ(channels.ReadLine(2).value, c.named ? "N" : "N\bN");
  }
}

}  // namespace
}  // namespace paglet::test
