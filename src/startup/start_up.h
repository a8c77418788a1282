#pragma once
// Program start, the viewer settings and the reset before every prompt.

#include "core/paglet.h"

namespace paglet {

// The start-up sequence, once per run; returns the first step.
Step StartUp(Paglet& p);
Step NewFileReset(Paglet& p);
void ApplyOptions(Paglet& p);
// The version lines on rows 11 and 12, once while `shown` is false.
void ShowVersion(Paglet& p, bool& shown);

}  // namespace paglet
