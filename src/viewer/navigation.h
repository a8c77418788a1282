#pragma once
// Moving through the page-start table.

#include <cstdint>

#include "core/paglet.h"

namespace paglet {

void ResetPageStarts(Paglet& p);
Step NextPage(Paglet& p);
Step JumpToPage(Paglet& p, std::int32_t page);
// Fills the page-start table for the whole document; sets stopRequest when
// Escape or Ctrl+C interrupted it.
void FindEndOfFile(Paglet& p);
// The 1-based start of a known page, 0 ≤ page ≤ lastKnownPage, found from
// the table's nearest kept start.
std::int64_t PageStartOf(Paglet& p, std::int32_t page);

// The navigation keys of the command wait.
Step PreviousPage(Paglet& p);
Step FirstPage(Paglet& p);
// `tenths` of the way to the last page (10: the last page itself), after
// the end-of-file scan where the end is not known yet.
Step TenthsInto(Paglet& p, int tenths);

}  // namespace paglet
