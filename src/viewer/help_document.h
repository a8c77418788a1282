#pragma once
// Where the help document is read from.

#include "dos/dos.h"

namespace paglet {

// Gives "paglet.doc" when the current folder holds it, in any case, else the
// one installed in the host's data folder, else the bare name again (and its
// failure: a missing data folder must not fail as a missing path).
Text HelpDocumentName(const Dos& dos);

}  // namespace paglet
