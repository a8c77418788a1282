#pragma once
// Moving through the page-start table.

#include <cstdint>

#include "startup/paglet.h"

namespace paglet {

void ResetPageStarts(Paglet& p);
Step NextPage(Paglet& p);
Step JumpToPage(Paglet& p, std::int32_t page);
// Fills the page-start table for the whole document; sets stopRequest when
// Escape or Ctrl+C interrupted it.
void FindEndOfFile(Paglet& p);

}  // namespace paglet
