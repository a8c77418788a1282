#include "viewer/line_layout.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/line_breaks.h"
#include "scan/screen_line.h"

namespace paglet {
namespace {

const std::string kMark = "\xFE";

// Every piece of one file line, as the display takes them.
std::vector<Text> Pieces(Text line, bool returns) {
  std::vector<Text> pieces;
  do {
    Text piece;
    LayOutPiece(line, piece, returns);
    pieces.push_back(piece);
  } while (!line.empty());
  return pieces;
}

std::string Blanks(std::size_t n) { return std::string(n, ' '); }

struct LayoutCase {
  const char* name;
  Text line;
  bool returns;
  std::vector<Text> pieces;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class LineLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(LineLayout, CutsTheLineIntoThesePieces) {
  const LayoutCase& c = GetParam();
  EXPECT_EQ(Pieces(c.line, c.returns), c.pieces);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineLayout,
    testing::Values(
        LayoutCase{"EmptyLineIsOneBlank", "", false, {" "}},
        LayoutCase{"EmptyLineIsTheMarkAlone", "", true, {kMark}},
        LayoutCase{"ShortLineGetsTheMark", "ab ", true, {"ab" + kMark}},
        LayoutCase{"EightyLettersTakeNoMark", std::string(80, 'x'), true, {std::string(80, 'x')}},
        LayoutCase{"EightyEndingInBlanksLoseThemForTheMark",
                   std::string(78, 'x') + "  ",
                   true,
                   {std::string(78, 'x') + kMark}},
        LayoutCase{"EightyOneBreakAtTheLastBlank",
                   std::string(40, 'a') + " " + std::string(40, 'b'),
                   false,
                   {std::string(40, 'a') + " ", std::string(40, 'b')}},
        LayoutCase{"EightyFiveBreakAfterTheBlankAtSeventyFive",
                   std::string(74, 'a') + " " + std::string(10, 'b'),
                   true,
                   {std::string(74, 'a') + " ", std::string(10, 'b') + kMark}},
        LayoutCase{"HundredLettersBreakAtEighty",
                   std::string(100, 'q'),
                   false,
                   {std::string(80, 'q'), std::string(20, 'q')}},
        LayoutCase{"PunctuationAndHighCodesBreakToo",
                   std::string(78, 'a') + "\xE9" + std::string(5, 'b'),
                   false,
                   {std::string(78, 'a') + "\xE9", std::string(5, 'b')}},
        LayoutCase{"TabAfterTwoLettersReachesColumnNine", "ab\tc", false, {"ab" + Blanks(6) + "c"}},
        LayoutCase{"TabInColumnOneIsEightBlanks", "\tx", false, {Blanks(8) + "x"}},
        LayoutCase{
            "TabInColumnEightGoesToSeventeen", "1234567\tx", false, {"1234567" + Blanks(9) + "x"}},
        LayoutCase{"TabInColumnSeventyOneIsTwoBlanks",
                   std::string(70, 'a') + "\tb",
                   false,
                   {std::string(70, 'a') + "  b"}},
        LayoutCase{"TabInColumnSeventyTwoStays",
                   std::string(71, 'a') + "\tb",
                   false,
                   {std::string(71, 'a') + "\tb"}},
        LayoutCase{"TabEndingThePieceGoes", "ab\t", false, {"ab"}},
        LayoutCase{"TabAloneIsBlanksThenTheMark", "\t", true, {kMark}},
        // Nine widened tabs push the letters past column 80: the piece is
        // cut at the last widened blank, and the tab that stayed a character
        // is widened afresh at its new place.
        LayoutCase{
            "WidenedLineBreaksAgain",
            std::string("a\ta\ta\ta\ta\ta\ta\ta\ta\t") + "bcdefghi\tjk",
            true,
            {"a" + Blanks(7) + "a" + Blanks(7) + "a" + Blanks(7) + "a" + Blanks(7) + "a" +
                 Blanks(7) + "a" + Blanks(7) + "a" + Blanks(7) + "a" + Blanks(7) + "a" + Blanks(7),
             "bcdefghi" + Blanks(8) + "jk" + kMark}}),
    [](const testing::TestParamInfo<LayoutCase>& param) { return std::string(param.param.name); });

TEST(LineLayout, PieceNeverPassesEightyColumns) {
  Text line;
  for (int i = 0; i < 40; ++i) line += "w\t";
  for (const Text& piece : Pieces(line, true)) EXPECT_LE(piece.size(), 80u) << piece;
}

// A tab-separated line broken after widening: the tab after "col011" did
// not end a screen line, so it goes on with the text instead of vanishing
// between "col011" and "col012".
TEST(LineLayout, ATabBetweenTwoScreenLinesStaysWithTheText) {
  Text line = "col001";
  for (int i = 2; i <= 15; ++i) line += (i < 10 ? "\tcol00" : "\tcol0") + std::to_string(i);
  Text first;
  for (int i = 1; i < 10; ++i) first += "col00" + std::to_string(i) + "  ";
  first += "col010\t";  // A tab in column 79 stays a character.
  EXPECT_EQ(Pieces(line, false),
            (std::vector<Text>{first, "col011  col012  col013  col014  col015"}));
}

// Whatever the tabs do, the part of the line not yet shown is the line's
// own bytes: what a page that starts there is read from.
TEST(LineLayout, PendingTextIsAlwaysTheRestOfTheLine) {
  Text words = "ab00";
  for (int i = 1; i < 40; ++i) words += (i < 10 ? "\tab0" : "\tab") + std::to_string(i);
  Text pairs;
  for (int i = 0; i < 150; ++i) pairs += "x\t";
  for (const Text& line :
       {words, pairs, "\t" + words + "\t", std::string(9, '\t') + "a\t" + words}) {
    SCOPED_TRACE(line);
    Text rawLine = line;
    while (!rawLine.empty()) {
      Text piece;
      LayOutPiece(rawLine, piece, true);
      EXPECT_LE(piece.size(), 80u);
      ASSERT_LE(rawLine.size(), line.size());
      EXPECT_EQ(rawLine, line.substr(line.size() - rawLine.size()));
    }
  }
}

// The last break character is looked for 16 bytes at a time: every byte
// breaks a line as IsBreakCharacter says, wherever among them it lies, in
// the display's cut and in the scan's measured one.
TEST(LineLayout, EveryByteBreaksAsTheRuleSaysWhereverItLies) {
  for (int c = 0; c < 256; ++c) {
    if (c == '\t') continue;  // it widens
    for (const std::size_t at : {0, 15, 16, 40, 47, 48, 63, 64, 79}) {
      Text line(100, 'x');
      line[at] = static_cast<char>(c);
      const std::size_t expected = IsBreakCharacter(static_cast<unsigned char>(c)) ? at + 1 : 80;
      SCOPED_TRACE("byte " + std::to_string(c) + " at " + std::to_string(at));
      EXPECT_EQ(CutScreenLine(line), expected);
      Text piece;
      LayOutPiece(line, piece, false);
      EXPECT_EQ(100 - line.size(), expected);
    }
  }
}

TEST(FormFeeds, EveryOneBecomesCodeTwo) {
  Text line = "\fpage\f two\f";
  SubstituteFormFeeds(line);
  EXPECT_EQ(line, "\x02page\x02 two\x02");
}

TEST(BreakCharacters, OnlyLettersAndDigitsHoldALineTogether) {
  for (const unsigned char c : std::string("09AZaz")) EXPECT_FALSE(IsBreakCharacter(c)) << c;
  for (const unsigned char c : std::string(" ./:@[`{~\x01\x7F\x80\xFE\xFF")) {
    EXPECT_TRUE(IsBreakCharacter(c)) << static_cast<int>(c);
  }
}

}  // namespace
}  // namespace paglet
