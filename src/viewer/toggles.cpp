#include "viewer/toggles.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "viewer/display_stops.h"
#include "viewer/key_line.h"

namespace paglet {
namespace {

enum class CursorAfter {
  Review,         // The cursor goes back to the review cursor.
  Taken,          // It goes back where it stood before the toggle.
  TakenRowStart,  // It goes to column 1 of the row it stood on.
  Marked,         // It stays where painting the key-line letter left it.
};

struct ToggleKey {
  char key = ' ';
  bool ViewerSettings::*setting = nullptr;
  std::string_view label;
  bool redWhen = true;  // The letter is red while the setting is in this state.
  CursorAfter cursor = CursorAfter::Review;
  bool pauses = false;  // A short pause comes before the message and after the mark.
};

constexpr ToggleKey kToggles[] = {
    {'B', &ViewerSettings::beeps, "Beeps: ", true, CursorAfter::Review},
    {'D', &ViewerSettings::dirWrite, "Dir. Write: ", true, CursorAfter::Review},
    {'F', &ViewerSettings::filter, "Filter: ", false, CursorAfter::Review},
    {'L', &ViewerSettings::pause, kPauseLabel, true, CursorAfter::Taken},
    {'N', &ViewerSettings::nonStop, kNonStopLabel, true, CursorAfter::TakenRowStart},
    {'R', &ViewerSettings::returns, "Returns: ", false, CursorAfter::TakenRowStart},
    {'T', &ViewerSettings::swap, "^ Swap: ", false, CursorAfter::Review},
    {'.', &ViewerSettings::sentence, kSentenceLabel, true, CursorAfter::Marked, true},
};

const ToggleKey* Find(char key) {
  const auto found = std::find_if(std::begin(kToggles), std::end(kToggles),
                                  [key](const ToggleKey& t) { return t.key == key; });
  return found == std::end(kToggles) ? nullptr : found;
}

}  // namespace

void Toggle(Paglet& p, char key) {
  const ToggleKey* toggle = Find(key);
  if (toggle == nullptr) return;
  Console& con = p.console;
  const BiosPos taken = con.GetCursorPos();
  bool& setting = p.settings.*toggle->setting;
  setting = !setting;
  // The pages run on without a page end for the keys kept behind this one.
  if (toggle->setting == &ViewerSettings::nonStop && setting) con.DropKeptKeys();

  if (toggle->pauses) con.ShortPause();
  p.view.messageText = ToggleMessage(toggle->label, setting);
  con.ShowStatusField(p.view.messageText, kMessageColumn);
  MarkKeyLetter(p, toggle->key, setting == toggle->redWhen);

  switch (toggle->cursor) {
    case CursorAfter::Review: con.SetCursorPos(BiosPos{p.view.outColumn, p.view.screenRow}); break;
    case CursorAfter::Taken: con.SetCursorPos(taken); break;
    case CursorAfter::TakenRowStart: con.SetCursorPos(BiosPos{0, taken.row}); break;
    case CursorAfter::Marked: break;
  }
  if (toggle->pauses) con.ShortPause();
}

}  // namespace paglet
