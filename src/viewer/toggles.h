#pragma once
// The settings that command keys flip, each with its message, its key-line
// letter and where it leaves the cursor.

#include "startup/paglet.h"

namespace paglet {

// Whether `key` is one of the toggle keys: B, D, F, L, N, R, T and ".".
bool IsToggleKey(char key);
// Flips the setting of a toggle key, shows its label and new state in the
// message field, paints its letter and puts the cursor back as the key does.
void Toggle(Paglet& p, char key);

}  // namespace paglet
