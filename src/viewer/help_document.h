#pragma once
// Where the help document is read from.

#include "dos/host_settings.h"

namespace paglet {

// "paglet.doc" when the current folder holds it, else the one installed in
// the host's data folder, else the bare name again (and its failure).
std::string HelpDocumentName(const HostSettings& host);

}  // namespace paglet
