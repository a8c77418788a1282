#pragma once
// Program start, the viewer settings and the reset before every prompt.

#include "startup/paglet.h"

namespace paglet {

// The start-up sequence, once per run; returns the first step.
Step StartUp(Paglet& p);
Step NewFileReset(Paglet& p);
// Paints one key-line letter red (flag set) or black on light grey.
void MarkKeyLetter(Paglet& p, char letter, bool flag);
void ApplyOptions(Paglet& p);

}  // namespace paglet
