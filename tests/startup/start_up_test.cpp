/*
 * Checks how option letters become settings, and what a run shows from its first screen to its
 * exit status. The Settings tests hand letters straight to ApplyOptions on a Paglet that is not
 * run, then read the settings and program state back. The StartUp tests go through a Harness,
 * whose Run returns when the program ends or the queued keys run out, and then look at the screen
 * and state left behind. Files, keys, video mode and cell colours therefore have to be in place
 * before Run is called.
 */
#include "startup/start_up.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/harness.h"

namespace paglet {
namespace {

using test::Harness;

// A Paglet that has not started, for the settings routines alone.
struct Settings : ::testing::Test {
  // Each member is built from the one above it, and members are initialised in declaration order,
  // so these four lines cannot be reordered.
  ScriptedBackend keys;
  Pc pc{keys};
  std::unique_ptr<Paglet> owned = MakePaglet(pc, HostSettings{}, "");
  Paglet& p = *owned;

  // ApplyOptions takes no letters itself and reads the block kept in the settings, so it is stored
  // first. Taking the string by value lets a test pass p.settings.optionLetters itself without
  // moving it into itself.
  void Apply(std::string letters) {
    p.settings.optionLetters = std::move(letters);
    ApplyOptions(p);
  }
};

TEST_F(Settings, TheLastPrinterDigitInOrderWins) {
  // The digit's value decides, not its place in the block: "-13" and "-31" both give COM1:,
  // because 3 beats 1 wherever it stands. With no digit the device is LPT1:.
  const std::pair<std::string, std::string> cases[] = {
      {"-", "LPT1:"},   {"-2", "LPT2:"},    {"-13", "COM1:"}, {"-31", "COM1:"},
      {"-24", "COM2:"}, {"-4321", "COM2:"}, {"-1", "LPT1:"}};
  for (const auto& [letters, device] : cases) {
    Apply(letters);
    EXPECT_EQ(p.settings.printerDevice, device) << letters;
  }
}

TEST_F(Settings, LettersOnlyMoveSettingsTheirWayAndAreReappliedEachTime) {
  Apply("-BDFHLNPRT.");
  const ViewerSettings& s = p.settings;
  EXPECT_TRUE(s.beeps && s.dirWrite && s.helpMode && s.pause && s.nonStop && s.printOnOpen &&
              s.sentence);
  // F and R are in the block, yet filter and returns are expected to be off: a letter moves its
  // setting one fixed way, which for these two is off.
  EXPECT_FALSE(s.filter || s.returns || s.swap);

  // The settings are toggled back while viewing, then the kept block is
  // applied to the next file.
  p.settings.filter = true;
  p.settings.beeps = false;
  Apply(p.settings.optionLetters);
  EXPECT_FALSE(p.settings.filter);
  EXPECT_TRUE(p.settings.beeps);
}

TEST_F(Settings, EveryEntryRedefaultsPrinterReturnsNonStopAndPause) {
  Apply("-3LNR");
  // This is set by hand, and the block "-" has no letter that could set it again, so it stays true
  // only if ApplyOptions leaves beeps alone.
  p.settings.beeps = true;
  Apply("-");
  EXPECT_EQ(p.settings.printerDevice, "LPT1:");
  EXPECT_TRUE(p.settings.returns);
  EXPECT_FALSE(p.settings.nonStop || p.settings.pause);
  EXPECT_TRUE(p.settings.beeps) << "beeps is defaulted at start only";
}

TEST_F(Settings, WOnAColourDisplayKeepsTheUsersColoursAndCursor) {
  p.program.videoMode = kColourTextMode;
  p.program.normalFg = 14;
  p.program.normalBg = 1;
  Apply("-W");
  EXPECT_TRUE(p.settings.monoForced);
  EXPECT_EQ(p.program.videoMode, kMonochromeTextMode);
  // The mode now reads monochrome, but the cursor keeps its colour shape and the colours stay 14
  // on 1.
  EXPECT_EQ(p.program.cursorShape, kNormalShapeColour);
  EXPECT_EQ(p.program.normalFg, 14);
  EXPECT_EQ(p.program.normalBg, 1);
}

TEST_F(Settings, WOnAMonochromeDisplayTakesTheMonochromeColours) {
  p.program.videoMode = kMonochromeTextMode;
  // Any colour other than 7 will do here, so that the replacement shows.
  p.program.normalFg = 2;
  Apply("-W");
  EXPECT_FALSE(p.settings.monoForced);
  EXPECT_EQ(p.program.cursorShape, kNormalShapeMono);
  EXPECT_EQ(p.program.normalFg, 7);
  EXPECT_EQ(pc.video.cursorShape, kNormalShapeMono);
}

TEST(StartUp, AnEmptyCommandLineShowsTheVersionScreenThenThePrompt) {
  Harness h;
  h.Run("");
  EXPECT_NE(h.RowTrimmed(11).find("PAGLET - Version 2.72"), std::string::npos);
  EXPECT_FALSE(h.RowTrimmed(12).empty()) << "the notice line";
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(h.RowTrimmed(1).rfind("Enter pathname of file to print:", 0), 0u) << h.RowTrimmed(1);
  EXPECT_TRUE(h.paglet->program.versionShown);
}

TEST(StartUp, AFileOnTheCommandLineShowsNoVersionScreenUntilThePrompt) {
  Harness h;
  h.dir.Write("A.TXT", "hello\r\n");
  h.Run("A.TXT");
  EXPECT_FALSE(h.paglet->program.versionShown);
  EXPECT_EQ(h.RowTrimmed(2).substr(0, 5), "hello");

  Harness again;
  again.dir.Write("A.TXT", "hello\r\n");
  // Escape leaves the file for the prompt, where the script runs out.
  again.keys.Press(keys::kEscape);
  again.Run("A.TXT");
  EXPECT_TRUE(again.paglet->program.versionShown) << "shown on the first way back to the prompt";
}

// The run ends with 1 when it was given something to view and showed no
// file; a name typed at the prompt that fails is the user's own business.
TEST(StartUp, TheExitStatusSaysWhetherWhatWasGivenWasShown) {
  const Key escape = keys::kEscape;
  const Key enter = keys::kEnter;
  const Key x = Key::Character('x');
  // An x follows each name that fails, and the last Escape leaves the prompt. In the row that
  // types A.TXT after NOSUCH.TXT, Enter opens the file, one Escape closes it and the next ends the
  // run, with status 0 because a file was shown in the end.
  const struct {
    const char* tail;
    std::vector<Key> keys;
    const char* typed;  // This is typed at the prompt, after the keys.
    std::vector<Key> after;
    int status;
  } cases[] = {
      {"", {escape}, "", {}, 0},
      {"-n", {escape}, "", {}, 0},
      {"A.TXT", {escape, escape}, "", {}, 0},
      {"NOSUCH.TXT", {x, escape}, "", {}, 1},
      {"*.ZZZ", {x, escape}, "", {}, 1},
      {"SUB.DIR", {x, escape}, "", {}, 1},
      {"NOSUCH.TXT", {x}, "A.TXT", {enter, escape, escape}, 0},
      {"", {}, "NOSUCH.TXT", {enter, x, escape}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.tail) + " then " + c.typed);
    Harness h;
    h.dir.Write("A.TXT", "hello\r\n");
    std::filesystem::create_directory(h.dir.path() / "SUB.DIR");
    for (const Key key : c.keys) h.keys.Press(key);
    h.keys.Type(c.typed);
    for (const Key key : c.after) h.keys.Press(key);
    EXPECT_EQ(h.Run(c.tail), c.status);
    EXPECT_EQ(h.RowTrimmed(1), "") << "left from the prompt";
  }
}

TEST(StartUp, AdoptsTheConsoleColoursFoundOnTheScreen) {
  Harness h;
  // The DOS console was writing yellow on blue.
  for (Cell& cell : h.pc.video.pages[0].cells) cell.attr = 0x1E;
  h.Run("");
  // Attribute 0x1E holds the foreground in its low four bits, 0xE = 14, and the background above
  // them, 1.
  EXPECT_EQ(h.paglet->program.normalFg, 14);
  EXPECT_EQ(h.paglet->program.normalBg, 1);
  EXPECT_EQ(h.pc.video.cursorShape, kNormalShapeColour);
}

TEST(StartUp, AMonochromeDisplayGetsTheMonochromeCursorAndColours) {
  Harness h;
  h.pc.video.mode = kMonochromeTextMode;
  for (Cell& cell : h.pc.video.pages[0].cells) cell.attr = 0x1E;
  h.Run("");
  // The cells hold the same 0x1E as in the colour test, so 7 on 0 shows that the screen's colours
  // are not adopted in this mode.
  EXPECT_EQ(h.paglet->program.normalFg, 7);
  EXPECT_EQ(h.paglet->program.normalBg, 0);
  EXPECT_EQ(h.pc.video.cursorShape, kNormalShapeMono);
}

}  // namespace
}  // namespace paglet
