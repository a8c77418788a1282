#pragma once
// A page laid out by the display's rule without writing it, for the search.

#include "search/page_text.h"

namespace paglet {

// Reads from `start` as the display's read step does; leaves the channel
// wherever the page's reading stopped.
PageText LayOutPage(Channels& files, int fileNumber, std::int64_t start);

}  // namespace paglet
