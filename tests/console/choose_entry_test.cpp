#include "console/choose_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/pc.h"
#include "scripted/screen_reader.h"
#include "scripted/scripted_backend.h"
#include "support/keys.h"

namespace paglet {
namespace {

using namespace test::keys;

struct Menu {
  // Puts `count` entries E0, E1, ... on the grid, five to a row.
  ChoiceRequest Grid(int count) {
    for (int i = 0; i < count; ++i) {
      console.MoveCursor(i / 5 + 2, i % 5 * 15 + 1);
      console.WriteText("E" + std::to_string(i));
    }
    return ChoiceRequest{.lastColumn = (count - 1) % 5,
                         .lastRow = (count - 1) / 5,
                         .more = false,
                         .selectionAllowed = true,
                         .videoMode = 3};
  }
  ChoiceStatus Choose(const ChoiceRequest& request, const std::vector<Key>& presses) {
    for (const Key k : presses) keys.Press(k);
    return ChooseEntry(console, request, result);
  }
  std::string Row(int row) const { return RowText(pc.video, row); }

  ScriptedBackend keys;
  Pc pc{keys};
  BiosStreamRecorder bios{pc};
  Console console{pc, [](Failure) {}};
  Text result = "unchanged";
};

TEST(ChooseEntryTest, MovesWrapThroughTheEntriesInReadingOrder) {
  const struct {
    int count;
    std::vector<Key> keys;
    const char* chosen;
  } cases[] = {
      {1, {kLeft, kRight, kDown, kHome, kEnd, kEnter}, "E0"},  // One entry stays chosen.
      {7, {kLeft, kEnter}, "E6"},                              // The first wraps to the last.
      {7, {kEnd, kRight, kEnter}, "E0"},                       // The last wraps to the first.
      {7, {kRight, kRight, kRight, kRight, kRight, kEnter}, "E5"},
      {7, {kDown, kDown, kEnter}, "E0"},  // Down from the last row wraps to row 0.
      {7, {kUp, kEnter}, "E5"},           // Up goes from row 0 to the last row.
      {9, {kRight, kRight, kRight, kUp, kEnter}, "E8"},
      // Column 3 lies beyond the last row's end (it ends at column 1), so
      // Down comes back to row 0.
      {7, {kRight, kRight, kRight, kDown, kEnter}, "E3"},
      {12, {kRight, kRight, kRight, kDown, kDown, kEnter}, "E3"},
      {12, {kEnd, kHome, kEnter}, "E0"},
      // The letter keys only speak the entry; the selection stays.
      {3, {kRight, Char('r'), Char('S'), kEnter}, "E1"},
  };
  for (const auto& c : cases) {
    Menu t;
    const ChoiceRequest request = t.Grid(c.count);
    SCOPED_TRACE(c.chosen);
    EXPECT_EQ(t.Choose(request, c.keys), ChoiceStatus::Chosen);
    EXPECT_EQ(t.result, c.chosen);
  }
}

TEST(ChooseEntryTest, EscapeAndOtherKeysLeaveTheResultAlone) {
  const struct {
    int count;
    Key key;
    ChoiceStatus status;
  } cases[] = {
      {7, kEscape, ChoiceStatus::Escaped},
      {7, Char(' '), ChoiceStatus::Other},
      {4, kUp, ChoiceStatus::Other},  // With all on one row, Up is any other key.
      {7, keys::kPgDn, ChoiceStatus::Other},
  };
  for (const auto& c : cases) {
    Menu t;
    EXPECT_EQ(t.Choose(t.Grid(c.count), {c.key}), c.status);
    EXPECT_EQ(t.result, "unchanged");
  }
}

TEST(ChooseEntryTest, ThePromptIsWordedAndCentredByWhatIsOffered) {
  const struct {
    bool selection;
    bool more;
    int column;
    const char* text;
  } cases[] = {
      {true, false, 24, "Press cursor arrows or <ENTER>."},
      {true, true, 10, "Press cursor arrows or <ENTER> or any other key to continue."},
      {false, true, 27, "Press any key to continue."},
  };
  for (const auto& c : cases) {
    Menu t;
    ChoiceRequest request = t.Grid(3);
    request.selectionAllowed = c.selection;
    request.more = c.more;
    // Enter still chooses when choosing is not offered.
    EXPECT_EQ(t.Choose(request, {kEnter}), ChoiceStatus::Chosen);
    EXPECT_EQ(t.Row(24).substr(c.column - 1, std::string(c.text).size()), c.text);
    EXPECT_EQ(CellAt(t.pc.video, 24, c.column).attr, 12);
  }
}

TEST(ChooseEntryTest, KeysTypedBeforeItShowsAreThrownAway) {
  Menu t;
  const ChoiceRequest request = t.Grid(3);
  t.keys.TypeAhead(kRight);
  t.keys.TypeAhead(kRight);
  EXPECT_EQ(t.Choose(request, {kEnter}), ChoiceStatus::Chosen);
  EXPECT_EQ(t.result, "E0");
}

// R and S go through the BIOS write service, where a listener hears them.
TEST(ChooseEntryTest, RewriteAndSpellSendTheEntryThroughTheBios) {
  for (const char key : {'R', 'S'}) {
    SCOPED_TRACE(key);
    Menu t;
    const ChoiceRequest request = t.Grid(3);
    t.console.MoveCursor(2, 16);
    t.console.WriteText("LONG.TXT");
    // The script ends while the entry stands marked.
    EXPECT_THROW(t.Choose(request, {kRight, Char(key)}), InputClosed);
    std::string heard;
    for (const BiosWrite& write : t.bios.writes) heard += static_cast<char>(write.ch);
    // The entry is heard after the prompt, which goes the same way.
    EXPECT_TRUE(heard.ends_with("<ENTER>.LONG.TXT")) << heard;
    EXPECT_EQ(t.Row(2).substr(15, 9), "LONG.TXT ");
    EXPECT_EQ(CellAt(t.pc.video, 2, 16).attr, kReverseVideo);
  }
}

}  // namespace
}  // namespace paglet
