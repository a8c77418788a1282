/*
 * Files with chosen line ends are written, opened on channel 1 and read back line by line, and
 * both the text and the number of line-end bytes consumed are checked. Most tests go through one
 * helper that leaves the channel open at the end of the text, so a test closes it before the next
 * round or goes on reading from there. The last test moves the read position itself.
 */
#include <string>
#include <vector>

#include "fileio/channels_fixture.h"
#include "pc/failure.h"

namespace paglet::test {
namespace {

struct Line {
  std::string text;
  // This is 2 for CR LF, 1 for a lone CR or LF, and 0 when the line stopped without one: at the
  // end of the file, at Ctrl+Z or at the one-mebibyte limit.
  int endBytes = 0;
  bool operator==(const Line&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Line.
// The text is cut because some lines here are a mebibyte long.
void PrintTo(const Line& line, std::ostream* out) {
  *out << '"' << line.text.substr(0, 40) << "\" (" << line.text.size() << " bytes) +"
       << line.endBytes;
}

class ReadLineTest : public ChannelsTest {
 protected:
  // Returns every line ReadLine gives until AtEnd, with its line-end bytes.
  std::vector<Line> ReadAll(std::string_view bytes) {
    dir.Write("f.txt", bytes);
    Note(files.Open("f.txt", 1, OpenMode::Input));
    std::vector<Line> lines;
    while (!Note(files.AtEnd(1))) {
      std::string text = Note(files.ReadLine(1));
      // The count belongs to the latest ReadLine on the channel, so it is taken before the next
      // one.
      lines.push_back({std::move(text), files.LastLineEndBytes(1)});
    }
    return lines;
  }
};

struct LineCase {
  const char* name;
  std::string bytes;
  std::vector<Line> lines;
};

TEST_F(ReadLineTest, LineEndsAndCtrlZ) {
  const std::vector<LineCase> cases = {
      {"empty file", "", {}},
      {"cr lf", "ab\r\ncd\r\n", {{"ab", 2}, {"cd", 2}}},
      {"lone lf", "ab\ncd\n", {{"ab", 1}, {"cd", 1}}},
      {"lone cr", "ab\rcd\r", {{"ab", 1}, {"cd", 1}}},
      {"lf cr is two line ends", "ab\n\rcd", {{"ab", 1}, {"", 1}, {"cd", 0}}},
      {"no final line end", "ab\r\ncd", {{"ab", 2}, {"cd", 0}}},
      {"blank lines", "\r\n\n\r", {{"", 2}, {"", 1}, {"", 1}}},
      {"ctrl z ends the text",
       "ab\r\ncd\x1A"
       "ef\r\n",
       {{"ab", 2}, {"cd", 0}}},
      {"ctrl z first",
       "\x1A"
       "ab",
       {}},
      {"ctrl z after line end", "ab\r\n\x1A", {{"ab", 2}}},
      {"nul and high bytes stay",
       std::string("a\0b\xFF\x80\r\n", 7),
       {{std::string("a\0b\xFF\x80", 5), 2}}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadAll(c.bytes), c.lines);
    EXPECT_TRUE(Raised().empty());
    Note(files.Close(1));
  }
}

TEST_F(ReadLineTest, EveryByteValueButTheLineEndsAndCtrlZComesBack) {
  std::string all;
  for (int b = 0; b < 256; ++b) {
    if (b != 10 && b != 13 && b != 26) all += static_cast<char>(b);
  }
  // The second copy has no line end, so it also shows that the file's end closes a line with 0.
  EXPECT_EQ(ReadAll(all + "\r\n" + all), (std::vector<Line>{{all, 2}, {all, 0}}));
}

TEST_F(ReadLineTest, ReadingAtTheEndRaises62AndGivesNothing) {
  // Reading stops at Ctrl+Z with the channel still open, so the next ReadLine is past the end
  // although "cd" follows in the file.
  ReadAll(
      "ab\x1A"
      "cd");
  EXPECT_EQ(Note(files.ReadLine(1)), "");
  EXPECT_EQ(files.LastLineEndBytes(1), 0);
  EXPECT_EQ(Raised(), (std::vector<Failure>{Failure::InputPastEnd}));
}

TEST_F(ReadLineTest, LongLinesComeInPiecesOfOneMebibyte) {
  const std::size_t mib = std::size_t{1} << 20;
  const std::string piece(mib, 'x');
  // A line of exactly the limit still takes its CR LF with it, so no empty line follows.
  EXPECT_EQ(ReadAll(piece + "\r\nz"), (std::vector<Line>{{piece, 2}, {"z", 0}}));
  Note(files.Close(1));
  EXPECT_EQ(ReadAll(piece + piece + "yy\n"),
            (std::vector<Line>{{piece, 0}, {piece, 0}, {"yy", 1}}));
}

TEST_F(ReadLineTest, CarriageReturnAndLineFeedSplitAcrossBufferFills) {
  // Every split point near the ends of the first buffer fills is tried.
  for (const std::size_t before : {std::size_t{128 * 1024 - 1}, std::size_t{256 * 1024 - 1}}) {
    SCOPED_TRACE(before);
    const std::string first(before, 'a');
    // With 131071 bytes before it, CR is the last byte of the first 128 KiB and LF the first byte
    // after them; they must still count as one line end.
    EXPECT_EQ(ReadAll(first + "\r\nb\r\n"), (std::vector<Line>{{first, 2}, {"b", 2}}));
    Note(files.Close(1));
  }
}

TEST_F(ReadLineTest, PositionCountsEveryByteConsumed) {
  dir.Write("f.txt", "ab\r\ncd\nef");
  Note(files.Open("f.txt", 1, OpenMode::Input));
  EXPECT_EQ(Note(files.Position(1)), 1);
  Note(files.ReadLine(1));
  // Positions count from 1: "ab" and CR LF are 4 bytes, so the next byte is 5; "cd" and LF add 3,
  // giving 8.
  EXPECT_EQ(Note(files.Position(1)), 5);
  Note(files.ReadLine(1));
  EXPECT_EQ(Note(files.Position(1)), 8);
  Note(files.SetPosition(1, 2));
  EXPECT_EQ(Note(files.ReadLine(1)), "b");
  Note(files.SetPosition(1, 8));
  EXPECT_EQ(Note(files.ReadLine(1)), "ef");
  EXPECT_TRUE(Note(files.AtEnd(1)));
  // A position past the end is accepted and reads as the end, with nothing raised and the length
  // unchanged.
  Note(files.SetPosition(1, 100));
  EXPECT_TRUE(Note(files.AtEnd(1)));
  EXPECT_EQ(Note(files.Length(1)), 9);
  EXPECT_TRUE(Raised().empty());
}

}  // namespace
}  // namespace paglet::test
