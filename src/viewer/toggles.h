#pragma once
// The settings that command keys flip, each with its message, its key-line
// letter and where it leaves the cursor.

#include "core/paglet.h"

namespace paglet {

// Flips the setting of a toggle key, shows its label and new state in the
// message field, paints its letter and puts the cursor back as the key does.
void Toggle(Paglet& p, char key);

}  // namespace paglet
