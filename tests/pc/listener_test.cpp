#include "pc/listener.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "scripted/scripted_backend.h"

namespace paglet {
namespace {

// A run of cells written from (column, row) of a page.
struct Run {
  int page = 0;
  int row = 0;
  int column = 0;
  std::string_view cells;  // CP437, where a tab stands for a cell skipped and left as it was.
  bool changed = true;
  Hearing hearing = Hearing::Changed;
};

std::vector<std::string> Hear(const std::vector<Run>& runs) {
  SpokenLog log;
  Listener listener(&log);
  for (const Run& run : runs) {
    int column = run.column;
    for (const char c : run.cells) {
      if (c != '\t') {
        listener.Hear(ScreenWrite{.page = run.page,
                                  .pos = BiosPos{column, run.row},
                                  .ch = static_cast<std::uint8_t>(c),
                                  .changed = run.changed},
                      run.hearing);
      }
      ++column;
    }
  }
  listener.Cut();
  return log.heard;
}

using Heard = std::vector<std::string>;

TEST(Listener, CutsUtterancesWhereTheWritesLeaveTheirRow) {
  // A row, then more of the same row: one utterance.
  EXPECT_EQ(Hear({{0, 24, 1, "Page 3 "}, {0, 24, 8, " 42%"}}), Heard{"Page 3  42%"});
  // Another page, another row and a write back to the left each begin their
  // own.
  EXPECT_EQ(Hear({{0, 3, 0, "one"}, {1, 3, 0, "two"}, {1, 4, 0, "three"}, {1, 4, 0, "four"}}),
            (Heard{"one", "two", "three", "four"}));
  // A field written back over the blanks after its prompt goes on with it.
  EXPECT_EQ(Hear({{0, 1, 0, "This file?:  "}, {0, 1, 12, "Y"}}), Heard{"This file?: Y"});
  // Blanks alone say nothing.
  EXPECT_EQ(Hear({{0, 3, 0, "    "}}), Heard{});
}

TEST(Listener, ACellLeftBlankPartsTheWordsAroundIt) {
  EXPECT_EQ(Hear({{0, 2, 0, "Bell\there and form\tfeed."}}), Heard{"Bell here and form feed."});
}

TEST(Listener, GlyphsThatCarryNoWordsAreGapsAndOthersAreSaidAsTheirCharacters) {
  struct Case {
    std::string_view cells;
    Heard heard;
  };
  const Case cases[] = {
      {"\xda\xc4\xc4\xbf", {}},                     // A box's top edge.
      {"\xb3 Total \xb3", {"Total"}},               // Its sides around words.
      {"\xb0\xb1\xb2\xdb\xdc\xdd\xde\xdf", {}},     // Shades and blocks.
      {"end\xfe", {"end"}},                         // The end-of-line mark.
      {"left\xc4right", {"left right"}},            // A rule between words is a gap.
      {"caf\x82 \x9c", {"caf\xc3\xa9 \xc2\xa3"}},   // CP437 goes in, UTF-8 comes out.
      {"a\x0a\x01", {"a\xe2\x97\x99\xe2\x98\xba"}}  // No raw line feed reaches a speaker.
  };
  for (const Case& c : cases) EXPECT_EQ(Hear({{0, 3, 0, c.cells}}), c.heard) << c.cells;
}

TEST(Listener, ARepaintOfTheSameTextIsHeardOnlyWhereItsWriterAsksForIt) {
  // A saved row put back says nothing new.
  EXPECT_EQ(Hear({{0, 1, 0, "File: NOTES.TXT", false}}), Heard{});
  // One character different makes the row worth hearing whole.
  EXPECT_EQ(Hear({{0, 1, 0, "File: NOTES.TX", false}, {0, 1, 14, "X"}}), Heard{"File: NOTES.TXX"});
  EXPECT_EQ(Hear({{0, 1, 0, "Page: 3", false, Hearing::Always}}), Heard{"Page: 3"});
  EXPECT_EQ(Hear({{0, 1, 0, "Page: 4", true, Hearing::Never}, {0, 2, 0, "text"}}), Heard{"text"});
}

TEST(Listener, AKeySilencesWhatIsUnsaidAndSaysNothingTwice) {
  SpokenLog log;
  Listener listener(&log);
  listener.Hear(ScreenWrite{.pos = BiosPos{0, 2}, .ch = 'x'}, Hearing::Changed);
  listener.Silence();
  listener.Say("said \xfe at once");
  listener.SayCharacter('a');
  listener.SayCharacter(' ');
  listener.SayCharacter(0xC4);  // A rule has nothing to say.
  listener.Cut();
  EXPECT_EQ(log.heard, (Heard{"said   at once", "[a]", "[ ]"}));
  EXPECT_EQ(log.cancels, 1);
}

TEST(Listener, WithoutASpeakerNobodyListens) {
  Listener listener;
  EXPECT_FALSE(listener.on());
  listener.Hear(ScreenWrite{.ch = 'x'}, Hearing::Always);
  listener.Say("nothing");
  listener.Cut();
  listener.Silence();
}

}  // namespace
}  // namespace paglet
