#pragma once
// The search of the page-end keys ">" and "<": a text is asked for, then the
// pages in that direction are laid out from their recorded starts and the
// nearest that holds the text is shown.

#include "core/paglet.h"

namespace paglet {

// The search command runs once the end-of-file scan has run where the end
// was not known. The page found, or the page shown before, is then written
// again from its start. The direction is '>' or '<'.
Step SearchCommand(Paglet& p, char direction);

// Asks for the text and the case, then examines the pages. It returns true
// when a page holds the text, and pageIndex is then the page found;
// otherwise pageIndex is unchanged.
bool SearchPages(Paglet& p, char direction);

}  // namespace paglet
