#pragma once
// Opening a document: its frame, the status line and the first page.

#include "core/paglet.h"

namespace paglet {

Step OpenViewedFile(Paglet& p);          // the frame entry
Step OpenViewedFileAtOpen(Paglet& p);    // the open entry
Step OpenViewedFileAtStatus(Paglet& p);  // the status entry

}  // namespace paglet
