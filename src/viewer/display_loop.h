#pragma once
// Writing a page: the read step, the piece step and the page end.

#include "core/paglet.h"

namespace paglet {

// Reads the next file line; at the file's end it beeps and waits for a
// command.
Step ReadStep(Paglet& p);
// Lays out and writes the next screen line of the line read.
Step PieceStep(Paglet& p);
// Brings the status line up to date and shows "<More>" or the end of the
// text, then waits for a command.
Step PageEnd(Paglet& p);

}  // namespace paglet
