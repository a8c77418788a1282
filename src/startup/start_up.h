#pragma once
// Program start, the viewer settings and the reset before every prompt.

#include "core/paglet.h"

namespace paglet {

// The start-up sequence, once per run; returns the first step.
Step StartUp(Paglet& p);
Step NewFileReset(Paglet& p);
void ApplyOptions(Paglet& p);

}  // namespace paglet
