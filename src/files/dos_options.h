#pragma once
// The file-operations dialog over the dimmed page: copy, delete, directory
// listing, rename, command shell and version.

#include "core/paglet.h"
#include "files/file_operations.h"

namespace paglet {

// Runs the dialog and says how it ended: Leave shows the same file again;
// LeaveToPrompt follows when the file was deleted, or the listing was left
// with Escape or found nothing.
AfterOperation DosOptions(Paglet& p);

// The O command runs the dialog with its own trap, then shows the page again
// or goes to the file-name prompt.
Step FileOperations(Paglet& p);

}  // namespace paglet
