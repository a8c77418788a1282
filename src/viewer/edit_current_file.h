#pragma once
// The E command: the viewed file handed to a text editor.

#include "core/paglet.h"

namespace paglet {

// Takes the host's editor (VISUAL, else EDITOR) while editorPath is empty,
// and asks for the editor's command while both are; then runs it on
// fileSpec and returns the step that follows. The file may have changed
// under the editor: it is shown again from its start. After Escape at the
// prompt the document is open again at the start of the page on show, and
// its status line follows.
Step EditCurrentFile(Paglet& p);

}  // namespace paglet
