#pragma once
// The page-end command wait and the ways out of a document.

#include "core/paglet.h"

namespace paglet {

Step CommandWait(Paglet& p);
Step ContinueOrLeave(Paglet& p);
Step LeaveHelp(Paglet& p);
Step LeaveFile(Paglet& p);

}  // namespace paglet
