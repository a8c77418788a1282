#pragma once
// The E command: the viewed file handed to a text editor.

#include "core/paglet.h"

namespace paglet {

// Asks for the editor's command while editorPath is empty, then runs it on
// fileSpec. After Escape at the prompt (exitCode 1) the document is open
// again at the start of the page on show.
void EditCurrentFile(Paglet& p);

}  // namespace paglet
