#pragma once
// The error trap: every failure code raised anywhere arrives here.

#include <string>

#include "core/paglet.h"

namespace paglet {

// Returns when the failing operation is to be abandoned and its caller is to
// go on; otherwise throws Resume.
void ErrorTrap(Paglet& p, Failure failure);

// Returns the report the trap shows for a failure.
Text FailureReport(Failure failure);

}  // namespace paglet
