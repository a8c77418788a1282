#pragma once
// Program start, the viewer settings and the reset before every prompt.

#include "core/paglet.h"

namespace paglet {

// The start-up sequence runs once per run and returns the first step.
Step StartUp(Paglet& p);
// Clears the status line and the page, shows the version the first time,
// and puts the folder part before a name that lacks it; the prompt is next.
Step NewFileReset(Paglet& p);
// Sets the viewer settings from optionLetters. The printer, returns,
// nonStop, pause and the key line start from their defaults; every other
// setting keeps its value unless a letter moves it.
void ApplyOptions(Paglet& p);

}  // namespace paglet
