#pragma once
// The search of the page-end keys ">" and "<": a text asked for, then the
// pages in that direction examined one by one from their recorded starts.

#include "core/paglet.h"

namespace paglet {

// The search command, once the end-of-file scan has run where the end was
// not known: the page found, or the page shown before, is then written
// again from its start. Direction is '>' or '<'.
Step SearchCommand(Paglet& p, char direction);

// The dialog and the examination. On success pageIndex is the page found;
// otherwise it is unchanged.
bool SearchPages(Paglet& p, char direction);

}  // namespace paglet
