/*
 * Checks how a file's encoding is guessed, how UTF-8 becomes one-byte CP437 cells and back, and
 * how lines read through a channel keep cells and file bytes in step. The first tests call the
 * conversion functions directly, mostly from tables; the later ones write a file, open it as
 * channel 1 and compare text, widths and positions. Widths tie a cell back to the bytes it came
 * from, and an empty list stands for one byte per cell.
 */
#include "fileio/text_encoding.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fileio/channel.h"
#include "fileio/channels_fixture.h"

namespace paglet::test {
namespace {

const std::string kE = "\xC3\xA9";  // It is é in UTF-8, 130 in CP437.

TEST(DetectEncoding, ByTheMarkOrByWhatTheFirst64KiBHold) {
  // One byte short of the sample, so that a row can put a character on its edge. In the row cut by
  // the sample's end, é and ascii.substr(2) leave one byte free, which takes the first half of the
  // next é. That half counts neither way: as an invalid byte it would make a tie of one to one,
  // and a tie gives CP437, as the row cut by the file's end shows.
  const std::string ascii(kEncodingSampleBytes - 1, 'a');
  const struct {
    const char* name;
    std::string start;
    TextEncoding encoding;
  } cases[] = {
      {"empty", "", TextEncoding::Cp437},
      {"plain ASCII", "just text\r\n", TextEncoding::Cp437},
      {"accents and box lines", "caf" + kE + " \xE2\x94\x80\xE2\x94\x90", TextEncoding::Utf8},
      {"a byte-order mark alone", "\xEF\xBB\xBF", TextEncoding::Utf8},
      {"a byte-order mark before CP437 bytes", "\xEF\xBB\xBF\x82\x82", TextEncoding::Utf8},
      {"CP437 accents and box drawing", "caf\x82 na\x8Bve \xC4\xBF\xDA\xC4", TextEncoding::Cp437},
      {"invalid bytes outnumber the characters", kE + "\x82\x82", TextEncoding::Cp437},
      {"characters outnumber the invalid bytes", kE + kE + "\x82", TextEncoding::Utf8},
      {"overlong forms are no characters", "\xC0\xAF\xE0\x80\xAF", TextEncoding::Cp437},
      {"surrogates are no characters", "\xED\xA0\x80\xED\xBF\xBF", TextEncoding::Cp437},
      {"UTF-16 with its mark",
       std::string("\xFF\xFE"
                   "a\0b\0\xE9\0",
                   8),
       TextEncoding::Cp437},
      {"a character cut by the sample's end does not count", kE + ascii.substr(2) + kE + "x",
       TextEncoding::Utf8},
      {"a character cut by the file's end is invalid", kE + "\xC3", TextEncoding::Cp437},
      {"after the sample nothing counts", ascii + "a" + kE + kE, TextEncoding::Cp437},
      {"nothing after Ctrl+Z counts", "a\x1A" + kE, TextEncoding::Cp437},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DetectEncoding(c.start, EncodingChoice::Auto), c.encoding);
  }
  // A fixed choice wins over the bytes: Auto would give CP437 for plain ASCII and UTF-8 for two
  // accents.
  EXPECT_EQ(DetectEncoding("plain", EncodingChoice::Utf8), TextEncoding::Utf8);
  EXPECT_EQ(DetectEncoding(kE + kE, EncodingChoice::Cp437), TextEncoding::Cp437);
}

TEST(Utf8ToCells, OneCellPerCharacterAndItsWidthInBytes) {
  const struct {
    const char* name;
    std::string bytes;
    std::string cells;
    ByteWidths widths;
  } cases[] = {
      {"ASCII needs no widths", "plain\t1", "plain\t1", {}},
      {"two-byte and three-byte characters", "a" + kE + "\xE2\x94\x80", "a\x82\xC4", {1, 2, 3}},
      {"four bytes, a stand-in", "\xF0\x9F\x98\x80!", "\xA8!", {4, 1}},
      {"a lone continuation byte", "\x80" + kE, "\x80\x82", {1, 2}},
      {"an overlong slash, byte by byte", "\xC0\xAF", "\xC0\xAF", {}},
      {"a surrogate, byte by byte", "\xED\xA0\x80", "\xED\xA0\x80", {}},
      {"past U+10FFFF", "\xF4\x90\x80\x80", "\xF4\x90\x80\x80", {}},
      {"a cut character at the end", "a\xE2\x94", "a\xE2\x94", {}},
      {"characters between runs of ASCII longer than a word",
       "0123456789" + kE + "abcdefghijklmnopq\xE2\x80\x99z",
       "0123456789\x82"
       "abcdefghijklmnopq'z",
       {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Text cells;
    // The leftover entry shows that the call replaces the list: for ASCII it must come back empty,
    // without the 9.
    ByteWidths widths{9};
    Utf8ToCells(c.bytes, cells, widths);
    EXPECT_EQ(cells, c.cells);
    EXPECT_EQ(widths, c.widths);
    Text cellsAlone = "old";
    Utf8ToCells(c.bytes, cellsAlone);
    EXPECT_EQ(cellsAlone, c.cells) << "the cells without their widths";
  }
  EXPECT_EQ(TrailingBytes({1, 2, 3, 1}, 2), 4);
  ByteWidths joined{2, 2, 1, 3};
  // The last two old widths, 1 and 3, stay for the pending cells. The empty list then adds two
  // one-byte cells, which must be written out as 1, 1 because the joined list is not empty.
  AppendWidths(joined, 2, {}, 2);
  EXPECT_EQ(joined, (ByteWidths{1, 3, 1, 1})) << "only the pending characters stay";
  ByteWidths plain;
  AppendWidths(plain, 2, {4, 1}, 2);
  EXPECT_EQ(plain, (ByteWidths{1, 1, 4, 1}));
  AppendWidths(plain = {}, 3, {}, 5);
  EXPECT_TRUE(plain.empty()) << "all one byte wide";
  EXPECT_EQ(TrailingBytes({}, 7), 7);
}

TEST(WholeCharacters, APieceNeverEndsInsideACharacter) {
  const std::string box = "\xE2\x94\x80";
  EXPECT_EQ(WholeCharacters("ab" + box, "cd"), 5u);
  // The character's first byte ends this piece and its other two begin the next, so only "ab" is
  // whole.
  EXPECT_EQ(WholeCharacters("ab" + box.substr(0, 1), box.substr(1)), 2u);
  EXPECT_EQ(WholeCharacters("ab" + box.substr(0, 2), box.substr(2)), 2u);
  EXPECT_EQ(WholeCharacters("ab\xF0\x9F\x98", "\x80"), 2u);
  EXPECT_EQ(WholeCharacters("ab\xE2", "xy"), 3u) << "no character follows: the byte stays";
  EXPECT_EQ(WholeCharacters("ab\xE2", ""), 3u);
}

TEST(InFileEncoding, Cp437TextBackIntoUtf8) {
  EXPECT_EQ(InFileEncoding(TextEncoding::Utf8, "caf\x82 \xC4\xBF\xFE\t"),
            "caf" + kE + " \xE2\x94\x80\xE2\x94\x90\xE2\x96\xA0\t");
  EXPECT_EQ(InFileEncoding(TextEncoding::Cp437, "caf\x82"), "caf\x82");
}

struct Line {
  std::string text;
  ByteWidths widths;
  std::int64_t position = 0;  // The position after the line.
  bool operator==(const Line&) const = default;
};

class Utf8Channel : public ChannelsTest {
 protected:
  // Channel 1 stays open for the test to go on with, so a test that calls this more than once
  // closes the channel in between.
  std::vector<Line> ReadAll(std::string_view bytes) {
    dir.Write("u.txt", bytes);
    Note(files.Open("u.txt", 1, OpenMode::Input));
    std::vector<Line> lines;
    while (!Note(files.AtEnd(1))) {
      Line line;
      line.text = Note(files.ReadLine(1, line.widths));
      line.position = Note(files.Position(1));
      lines.push_back(std::move(line));
    }
    return lines;
  }
};

TEST_F(Utf8Channel, TheMarkIsNotTextButItsBytesArePositions) {
  // The mark's 3 bytes, "a", the 2 of é and the line end make 7, so the next position, counted
  // from 1, is 8. "b" and its line end lead to 10.
  EXPECT_EQ(ReadAll("\xEF\xBB\xBF"
                    "a" +
                    kE + "\nb\n"),
            (std::vector<Line>{{"a\x82", {1, 2}, 8}, {"b", {}, 10}}));
  EXPECT_EQ(files.Encoding(1), TextEncoding::Utf8);
  // Read again from the first byte, the mark is passed again.
  Note(files.SetPosition(1, 1));
  EXPECT_EQ(Note(files.ReadLine(1)), "a\x82");
  Note(files.Close(1));

  EXPECT_EQ(ReadAll("\xEF\xBB\xBF"), std::vector<Line>{}) << "a mark alone is an empty text";
  EXPECT_EQ(Note(files.Position(1)), 1) << "the end test moves nothing";
  EXPECT_EQ(Note(files.ReadBytes(1, 10)), "\xEF\xBB\xBF") << "a copy reads every byte";
  EXPECT_TRUE(Raised().empty());
}

TEST_F(Utf8Channel, APieceOfALongLineEndsBeforeACharacterItWouldCut) {
  // With the x's one or two bytes short of a full piece, the three-byte character would be cut
  // after its first or its second byte.
  for (const std::size_t ascii : {kLinePieceBytes - 1, kLinePieceBytes - 2}) {
    SCOPED_TRACE(ascii);
    const std::string line = std::string(ascii, 'x') + "\xE2\x94\x80" + "y";
    const std::vector<Line> lines = ReadAll(std::string(kUtf8ByteOrderMark) + line + "\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text.size(), ascii);
    EXPECT_EQ(lines[0].text.find_first_not_of('x'), std::string::npos);
    EXPECT_EQ(lines[0].position, static_cast<std::int64_t>(ascii) + 4);
    EXPECT_EQ(lines[1].text, "\xC4y");
    EXPECT_EQ(lines[1].widths, (ByteWidths{3, 1}));
    Note(files.Close(1));
  }
}

TEST_F(Utf8Channel, ACharacterAcrossAReadBlockIsOneCharacter) {
  // The channel reads 128 KiB at a time; "é" stands across the first end.
  const std::string before((std::size_t{128} << 10) - 4, 'x');
  // The mark's 3 bytes and the x's leave one byte of the block, which the first byte of é takes.
  const std::vector<Line> lines = ReadAll(std::string(kUtf8ByteOrderMark) + before + kE + "y\n");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text.substr(before.size()), "\x82y");
  EXPECT_EQ(lines[0].widths.size(), before.size() + 2);
  EXPECT_EQ(TrailingBytes(lines[0].widths, 2), 3);
}

TEST_F(Utf8Channel, PositionsPast2GiBStayTheFilesBytes) {
  const std::int64_t far = std::int64_t{1} << 31;
  const std::filesystem::path file = dir.Write("big.txt", std::string(kUtf8ByteOrderMark) + "\n");
  // Growing the file adds zero bytes without writing 2 GiB from here. The text appended next
  // starts at position far + 1, and its 6 bytes lead to far + 7. The mark is what makes this file
  // UTF-8, as the sample holds no character.
  std::filesystem::resize_file(file, static_cast<std::uintmax_t>(far));
  {
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << "caf" << kE << "\n";
  }
  Note(files.Open("big.txt", 1, OpenMode::Input));
  Note(files.SetPosition(1, far + 1));
  ByteWidths widths;
  EXPECT_EQ(Note(files.ReadLine(1, widths)), "caf\x82");
  EXPECT_EQ(Note(files.Position(1)), far + 7);
  EXPECT_EQ(TrailingBytes(widths, 1), 2);
  EXPECT_TRUE(Raised().empty());
}

TEST_F(Utf8Channel, ACp437FileComesAsItsBytes) {
  // The bytes tie: \x82 is invalid and \xC4\xBF would pass as one UTF-8 character, so the file is
  // CP437. Both bytes of \r\n count in the position, though neither is in the text.
  EXPECT_EQ(ReadAll("caf\x82\r\n\xC4\xBF\n"),
            (std::vector<Line>{{"caf\x82", {}, 7}, {"\xC4\xBF", {}, 10}}));
  EXPECT_EQ(files.Encoding(1), TextEncoding::Cp437);
  EXPECT_EQ(files.InFileEncoding(1, "caf\x82"), "caf\x82");
}

}  // namespace
}  // namespace paglet::test
