/*
 * Looks the help document up by DataFileName's rule, from its bare name alone.
 */
#include "viewer/help_document.h"

#include <string_view>

#include "dos/host_paths.h"

namespace paglet {

constexpr std::string_view kHelpDocument = "paglet.doc";

Text HelpDocumentName(const Dos& dos) { return DataFileName(dos, kHelpDocument); }

}  // namespace paglet
