#pragma once
// The key summary on row 1, whose letters show the settings that are on.

#include "core/paglet.h"

namespace paglet {

// Paints one key-line letter red (flag set) or black on light grey.
void MarkKeyLetter(Paglet& p, char letter, bool flag);

}  // namespace paglet
