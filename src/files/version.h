#pragma once
// The version lines, shown at start and from the file-operations dialog.

#include "core/paglet.h"

namespace paglet {

// Shows the version lines on rows 11 and 12 when `shown` is false, and sets
// it.
void ShowVersion(Paglet& p, bool& shown);

}  // namespace paglet
