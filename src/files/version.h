#pragma once
// The version lines, shown at start and from the file-operations dialog.

#include "core/paglet.h"

namespace paglet {

// The version lines on rows 11 and 12, once while `shown` is false.
void ShowVersion(Paglet& p, bool& shown);

}  // namespace paglet
