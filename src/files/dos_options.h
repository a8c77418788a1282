#pragma once
// The file-operations dialog over the dimmed page: copy, delete, directory
// listing, rename, command shell and version.

#include "core/paglet.h"

namespace paglet {

// Reports how it ended in exitCode: 0 show the same file again, 1 the file
// was deleted or the listing left with Escape, 3 the listing found nothing.
void DosOptions(Paglet& p);

// The O command: the dialog with its own trap, then the page again or the
// file-name prompt.
Step FileOperations(Paglet& p);

}  // namespace paglet
