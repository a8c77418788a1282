#pragma once
// Moving through the page-start table.

#include <cstdint>
#include <optional>

#include "core/paglet.h"
#include "scan/open_document.h"  // PageStartOf, for the callers of the jumps

namespace paglet {

// Forgets every page start but page 1's, at byte 1, and makes page 1 the
// one shown; the end is unknown again.
void ResetPageStarts(Paglet& p);
// Goes on to the next page, recording its start when it lies past the pages
// known.
Step NextPage(Paglet& p);
// Runs before the table is used: a file that shrank since its pages were
// found keeps them up to the page shown, and the end-of-file scan goes on
// from there; the page shown past the new end shows page 1 again, and another
// file under the name is opened anew. It returns the step that shows it, or
// nothing when the table may be used.
std::optional<Step> RefitPageStarts(Paglet& p);
// Shows the 0-based `page`, kept within the pages known, once the table fits
// the file.
Step JumpToPage(Paglet& p, std::int32_t page);
// Fills the page-start table for the whole document; sets stopRequest when
// Escape or Ctrl+C interrupted it. Input still arriving is waited for; a
// stop key that ends the wait leaves the table holding every page arrived.
// Other keys typed meanwhile are kept for the page shown next.
void FindEndOfFile(Paglet& p);

// The navigation keys of the command wait.
Step PreviousPage(Paglet& p);
Step FirstPage(Paglet& p);
// Goes `tenths` of the way to the last page (10: the last page itself), after
// the end-of-file scan where the end is not known yet.
Step TenthsInto(Paglet& p, int tenths);

}  // namespace paglet
