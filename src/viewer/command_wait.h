#pragma once
// The page-end command wait and the ways out of a document.

#include "core/paglet.h"

namespace paglet {

// Waits at the page end for one command key and acts on it; in non-stop
// mode the next page follows at once.
Step CommandWait(Paglet& p);
// Leaves the document on a stop request or at its end, and otherwise goes
// on with the rest of the line or the next one.
Step ContinueOrLeave(Paglet& p);
// Closes the help document and opens the viewed file again, or goes to the
// prompt when no file was viewed.
Step LeaveHelp(Paglet& p);
// Closes the file, then offers the next name or match, or goes to the
// prompt.
Step LeaveFile(Paglet& p);

}  // namespace paglet
