#pragma once
// The waits inside a page: the stop after a "." and the pause after a
// screen line, and the toggles that act in them and in the key poll.

#include <string_view>

#include "core/paglet.h"
#include "pc/keys.h"

namespace paglet {

// The labels of the toggles that act while a page is written.
inline constexpr std::string_view kSentenceLabel = "Sentence: ";
inline constexpr std::string_view kPauseLabel = "Pause: ";
inline constexpr std::string_view kNonStopLabel = "Non-Stop: ";

// Escape and Ctrl+C are the keys that stop the writing of a page and the
// end-of-file scan.
bool IsStopKey(Key key);
// A toggle's status message: its label and the state after the flip.
Text ToggleMessage(std::string_view label, bool on);
// Flips `sentence` and shows it, with a short pause either side.
void ToggleSentence(Paglet& p);
// Waits for a key after a "."; true when Escape stopped the display
// (stopRequest is then set).
bool SentenceStop(Paglet& p);
// Waits for a key after a screen line; true when Escape stopped the display.
bool PauseWait(Paglet& p);

}  // namespace paglet
