/*
 * Handles the key waits inside a page and the setting flips they share with the key poll. Each
 * wait reads one key: an escape sets stopRequest and returns true, so the caller leaves the page,
 * while "." and L change settings and return false, so writing goes on.
 */
#include "viewer/display_stops.h"

#include <string_view>

#include "console/line_editor.h"
#include "viewer/key_line.h"

namespace paglet {
namespace {

constexpr std::string_view kBlankLineMark = "\xFE";

// A one-key wait that draws nothing and leaves the key as typed.
WaitedKey KeyWait(Paglet& p) {
  const FieldResult key = EditField(p.console, {.normalShape = p.program.cursorShape});
  return WaitedKey{.key = KeyFromCodeText(key.text), .escaped = key.escaped};
}

// Both cases count because KeyWait leaves the key as typed; the key poll upper-cases its key
// first.
bool IsLetterL(Key key) { return key == Key::Character('L') || key == Key::Character('l'); }

}  // namespace

bool IsStopKey(Key key) { return key == keys::kEscape || key == keys::kCtrlC; }

Text ToggleMessage(std::string_view label, bool on) { return Text(label) + Text(OnOffWord(on)); }

// The label stays on screen afterwards; messageText is untouched, so the key poll can blank the
// label by showing that field again.
void ToggleSentence(Paglet& p) {
  bool& sentence = p.settings.sentence;
  sentence = !sentence;
  p.console.ShortPause();
  p.console.ShowStatusField(ToggleMessage(kSentenceLabel, sentence), kMessageColumn);
  MarkKeyLetter(p, '.', sentence);
  p.console.ShortPause();
}

bool SentenceStop(Paglet& p) {
  const WaitedKey waited = KeyWait(p);
  if (waited.escaped) {
    p.view.stopRequest = true;
    return true;
  }
  if (waited.key == Key::Character('.')) {
    ToggleSentence(p);
  } else if (IsLetterL(waited.key)) {
    // L flips the setting here, since this stop can come with pause either on or off.
    bool& pause = p.settings.pause;
    pause = !pause;
    MarkKeyLetter(p, 'L', pause);
    p.console.ShowStatusField(ToggleMessage(kPauseLabel, pause), kMessageColumn);
  }
  return false;
}

bool PauseWait(Paglet& p) {
  if (p.view.piece == kBlankLineMark && p.settings.returns) p.console.Announce("blank line");
  const WaitedKey waited = KeyWait(p);
  if (waited.escaped) {
    p.view.stopRequest = true;
    return true;
  }
  if (IsLetterL(waited.key)) {
    // The display loop waits here only while pause is on, so L can only turn it off.
    p.settings.pause = false;
    p.console.ShortPause();
    p.console.ShowStatusField(ToggleMessage(kPauseLabel, false), kMessageColumn);
    MarkKeyLetter(p, 'L', false);
    p.console.ShortPause();
  } else if (waited.key == Key::Character('.')) {
    ToggleSentence(p);
  }
  return false;
}

}  // namespace paglet
