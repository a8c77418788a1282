#pragma once
// Opening a document: its frame, the status line and the first page.

#include "core/paglet.h"

namespace paglet {

// Puts the folder before a name that lacks it and draws the frame, then
// opens the document.
Step OpenViewedFile(Paglet& p);
// Opens the document on the frame already drawn, the help document in help
// mode; an empty name goes back to the prompt.
Step OpenViewedFileAtOpen(Paglet& p);
// Writes the open document's length field and opening status line, printing
// it first under option P, and starts its first page.
Step OpenViewedFileAtStatus(Paglet& p);

}  // namespace paglet
