#pragma once
// The waits inside a page: the stop after a "." and the pause after a
// screen line, and the toggles that act in them and in the key poll.

#include "startup/paglet.h"

namespace paglet {

// Flips `sentence` and shows it, with a short pause either side.
void ToggleSentence(Paglet& p);
// Waits for a key after a "."; true when Escape stopped the display
// (stopRequest is then set).
bool SentenceStop(Paglet& p);
// Waits for a key after a screen line; true when Escape stopped the display.
bool PauseWait(Paglet& p);

}  // namespace paglet
