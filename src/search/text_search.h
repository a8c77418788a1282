#pragma once
// The search of the page-end keys ">" and "<": a text asked for, then the
// pages in that direction examined one by one from their recorded starts.

#include "startup/paglet.h"

namespace paglet {

// The search command: after it the page found, or the page shown before,
// is written again from its start.
Step SearchForward(Paglet& p);
Step SearchBackward(Paglet& p);

// The dialog and the examination. On success pageIndex is the page found;
// otherwise it is unchanged. Direction is '>' or '<'.
bool SearchPages(Paglet& p, char direction);

}  // namespace paglet
