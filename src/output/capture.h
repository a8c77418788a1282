#pragma once
// Capture: a block of the page's screen lines is marked with the cursor
// keys, then printed or saved to a text file as it was laid out.

#include <string_view>

#include "core/paglet.h"

namespace paglet {

// Marks from the review cursor's row; on return every marked line is shown
// plainly again and the message field reads "Capture: OFF".
void CaptureLines(Paglet& p);

// Writes at most 80 cells of the text in the marking attribute, cell by
// cell from column 1 of the cursor's row; the cursor ends at column 1 of
// that row.
void WriteMarked(Paglet& p, std::string_view text);

// The C key of the command wait captures, then puts back the status line's
// name and the review cursor; the wait goes on.
Step CaptureCommand(Paglet& p);

}  // namespace paglet
