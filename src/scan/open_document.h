#pragma once
// The page rule over the document now open: its channel as the scans'
// byte source, and a page's start found from the table.

#include <atomic>
#include <cstdint>

#include "core/paglet.h"
#include "scan/page_rule.h"

namespace paglet {

// The open document's bytes; a failure waits in `failure` for this thread
// to raise it, since the scans' workers read too.
ScanSource SourceOf(Paglet& p, std::atomic<int>& failure);

// The 1-based start of a known page, 0 ≤ page ≤ lastKnownPage, found from
// the table's nearest kept start.
std::int64_t PageStartOf(Paglet& p, std::int32_t page);
// Sets the open document's read position to that page's start, with the
// style formatted text has in force there, for the display to write it.
void PositionAtPage(Paglet& p, std::int32_t page);

}  // namespace paglet
