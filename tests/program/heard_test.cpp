// What a listener hears of the whole program: screens and keys on the
// scripted machine, and the utterances a logging speaker is given.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/harness.h"
#include "support/keys.h"

namespace paglet {
namespace {

using namespace test::keys;

std::string Lines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "Line " + std::to_string(i) + "\n";
  return text;
}

using Heard = std::vector<std::string>;

std::vector<Key> Typed(std::string_view text) {
  std::vector<Key> keys;
  for (const char c : text) keys.push_back(Char(c));
  return keys;
}

struct Listening : ::testing::Test {
  Listening() { h.keys.Listen(); }
  Heard Run(const std::string& commandTail, std::initializer_list<Key> keys) {
    return Run(commandTail, std::vector<Key>(keys));
  }
  Heard Run(const std::string& commandTail, const std::vector<Key>& keys) {
    for (const Key k : keys) h.keys.Press(k);
    h.Run(commandTail);
    return h.keys.spoken.heard;
  }
  test::Harness h;
};

// `part` appears in `heard` in this order, though other utterances may stand
// between.
::testing::AssertionResult InOrder(const Heard& heard, const Heard& part) {
  auto at = heard.begin();
  for (const std::string& utterance : part) {
    at = std::find(at, heard.end(), utterance);
    if (at == heard.end()) {
      std::string all;
      for (const std::string& u : heard) all += "  " + u + "\n";
      return ::testing::AssertionFailure() << "\"" << utterance << "\" missing in order from\n"
                                           << all;
    }
    ++at;
  }
  return ::testing::AssertionSuccess();
}

bool Holds(const Heard& heard, const std::string& utterance) {
  return std::find(heard.begin(), heard.end(), utterance) != heard.end();
}

// Each screen that something writes is checked with what is heard of it.
TEST_F(Listening, EveryTextTheScreenShowsIsHeardOnceInOrder) {
  h.dir.Write("A.TXT", Lines(60));
  std::vector<Key> keys = Typed("nosuch.txt\r\ra.txt\r");
  for (const Key k : {keys::kPgDn, kEscape, kEscape}) keys.push_back(k);
  const Heard heard = Run("", keys);
  EXPECT_TRUE(InOrder(heard, {
                                 "PAGLET - Version 2.72",
                                 "Enter pathname of file to print:",
                                 "[n]",
                                 "[o]",
                                 "[t]",
                                 "Can't find NOSUCH.TXT.",
                                 "Press any key to continue.",
                                 "Enter pathname of file to print:",
                                 "[a]",
                                 "File:  A.TXT",
                                 "Line 1",
                                 "Line 23",
                                 "<More>",
                                 "Line 24",
                                 "Line 46",
                                 "Enter pathname of file to print: A.TXT",
                             }));
  // The figures change at every page, so they are heard through I only; the
  // name, the same at every page, is heard once.
  for (const char* figure : {"Page: 1", "Page: 2", "Len: 0K"})
    EXPECT_FALSE(Holds(heard, figure)) << figure;
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "File:  A.TXT"), 1);
}

TEST_F(Listening, TheDialogIsHeardAndThePageItCoveredIsNotHeardAgain) {
  h.dir.Write("A.TXT", Lines(3));
  const Heard heard = Run("A.TXT", {Char('o'), kEscape, kEscape});
  EXPECT_TRUE(InOrder(heard, {"Line 3", "<End of File>", "Dos Options", "Copy this file",
                              "program Version", "(C/D/L/R/S/V):"}));
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "Line 1"), 1);
}

TEST_F(Listening, TheWildcardOfferIsHeardWithItsName) {
  h.dir.Write("A.TXT", Lines(1));
  h.dir.Write("B.TXT", Lines(1));
  const Heard heard = Run("*.TXT", {kEnter, kEscape, Char('n'), kEscape});
  EXPECT_TRUE(
      InOrder(heard, {"A.TXT", "This file?: Y", "Line 1", "B.TXT", "This file?: Y", "[n]"}));
}

TEST_F(Listening, EveryFieldEchoesItsKeys) {
  // Three letters are typed; Left goes twice onto "b" and Right onto "c";
  // Delete takes "c" and Backspace goes over "b"; Enter says nothing of its
  // own.
  const Heard heard = Run("", {Char('a'), Char('b'), Char('c'), keys::kLeft, keys::kLeft,
                               keys::kRight, keys::kDel, kBackspace, kEnter, kEscape});
  EXPECT_TRUE(InOrder(heard, {"Enter pathname of file to print:", "[a]", "[b]", "[c]", "[c]", "[b]",
                              "[c]", "[c]", "[b]", "No files found."}));
}

TEST_F(Listening, MovesSayWhereTheyLand) {
  h.dir.Write("A.TXT", "First\n\nThird\n");
  // The review cursor goes from the last row up over a blank one, and along
  // it.
  const Heard review = Run("A.TXT", {keys::kUp, keys::kUp, keys::kRight, keys::kEnd, kEscape});
  EXPECT_TRUE(InOrder(review, {"<End of File>", "blank", "First", "[i]", "blank"}));
}

TEST_F(Listening, TheListingSaysTheEntryMarkedAndSpellsIt) {
  h.dir.Write("A.TXT", Lines(1));
  h.dir.Write("BB.TXT", Lines(1));
  const Heard heard =
      Run("", {Char('?'), kEnter, kEnter, keys::kRight, Char('s'), kEscape, kEscape});
  EXPECT_TRUE(InOrder(heard, {"A.TXT", "BB.TXT", "Press cursor arrows or <ENTER>.", "BB.TXT", "[B]",
                              "[B]", "[.]", "[T]", "[X]", "[T]"}));
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "A.TXT"), 1);
}

TEST_F(Listening, ALeftBlankControlCharacterPartsWordsInBothWaysOfWriting) {
  h.dir.Write("A.TXT",
              "Bell\x07here and form\x0c"
              "feed.\n");
  for (const char* options : {"", "-d "}) {
    h.keys.spoken.heard.clear();
    const Heard heard = Run(std::string(options) + "A.TXT", {kEscape, kEscape});
    EXPECT_TRUE(Holds(heard, "Bell here and form feed.")) << options;
  }
}

// With filter and swap both OFF a control character shows its own glyph,
// and the listener hears that glyph whichever way the line is written.
TEST_F(Listening, AControlCharactersOwnGlyphIsHeardAsShownInBothWaysOfWriting) {
  h.dir.Write("A.TXT", "Bell\x07here\n");
  for (const char* options : {"-ft ", "-ftd "}) {
    h.keys.spoken.heard.clear();
    const Heard heard = Run(std::string(options) + "A.TXT", {kEscape, kEscape});
    EXPECT_TRUE(Holds(heard, "Bell\xE2\x80\xA2here")) << options << testing::PrintToString(heard);
  }
}

TEST_F(Listening, TheKeyLineIsSaidInWordsAndAKeyStopsItAndActs) {
  h.dir.Write("A.TXT", Lines(60));
  const Heard heard = Run("A.TXT", {Char('?'), kEscape});
  const Heard words = {"question mark",
                       "less than, greater than",
                       "period",
                       "one to nine",
                       "[B]",
                       "[C]",
                       "[D]",
                       "[E]",
                       "[F]",
                       "[H]",
                       "[I]",
                       "[L]",
                       "[N]",
                       "[O]",
                       "[P]",
                       "[R]",
                       "[S]",
                       "[T]",
                       "control page up",
                       "control page down",
                       "end",
                       "home",
                       "page down",
                       "page up"};
  EXPECT_TRUE(InOrder(heard, words));

  // PgDn typed while the information is said stops it there, and acts.
  test::Harness again;
  again.keys.Listen();
  again.dir.Write("A.TXT", Lines(60));
  again.keys.Press(Char('i'));
  again.keys.TypeAhead(keys::kPgDn);
  again.keys.Press(kEscape);
  again.Run("A.TXT");
  const Heard cut = again.keys.spoken.heard;
  EXPECT_TRUE(InOrder(cut, {"Line 23", "Line 24"}));
  EXPECT_FALSE(Holds(cut, "Bytes: 176")) << "the information went on after the key";
}

TEST_F(Listening, TheInformationSaysTheFileAndItsPagesOnceTheEndIsKnown) {
  h.dir.Write("A.TXT", Lines(60));
  const Heard heard = Run("A.TXT", {Char('i'), keys::kCtrlPgDn, Char('i'), kEscape});
  EXPECT_TRUE(InOrder(
      heard, {"File:  A.TXT", "Page: 1", "Bytes: 176", "37 percent", "Len: 0K", "File:  A.TXT",
              "Page: 3", "of 3 pages", "Bytes: 472", "100 percent", "Len: 0K"}));
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "of 3 pages"), 1);
}

TEST_F(Listening, NobodyListeningMeansNoPauses) {
  test::Harness quiet;
  quiet.dir.Write("A.TXT", Lines(60));
  for (const Key k : {Char('i'), Char('?'), Char('/'), kEscape}) quiet.keys.Press(k);
  quiet.Run("A.TXT");
  h.dir.Write("A.TXT", Lines(60));
  Run("A.TXT", {Char('i'), Char('?'), Char('/'), kEscape});
  // The clock only moves on by the ticks its readings cost.
  EXPECT_LT(quiet.keys.clock_s - 36000.0, 1.0);
  EXPECT_GT(h.keys.clock_s - 36000.0, 5.0);
}

TEST_F(Listening, AUtf8FileIsHeardInItsOwnCharactersInBothWaysOfWriting) {
  // €, … and ✓ have no CP437 cell: the screen shows stand-ins; the tab
  // widens to blanks.
  h.host.encoding = EncodingChoice::Utf8;
  h.dir.Write("A.TXT", "Price 5\xe2\x82\xac\xe2\x80\xa6 done \xe2\x9c\x93\tcaf\xc3\xa9\n");
  for (const char* options : {"", "-d "}) {
    h.keys.spoken.heard.clear();
    const Heard heard = Run(std::string(options) + "A.TXT", {kEscape, kEscape});
    EXPECT_TRUE(
        Holds(heard, "Price 5\xe2\x82\xac\xe2\x80\xa6 done \xe2\x9c\x93        caf\xc3\xa9"))
        << options << InOrder(heard, {"?"}).message();
  }
}

}  // namespace
}  // namespace paglet
