#pragma once
// Capture: a block of the page's screen lines marked with the cursor keys,
// then printed or saved to a text file as they were laid out.

#include <string_view>

#include "core/paglet.h"

namespace paglet {

// Marks from the review cursor's row; on return every marked line is shown
// plainly again and the message field reads "Capture: OFF".
void CaptureLines(Paglet& p);

// The text in the marking attribute from column 1 of the cursor's row, cell
// by cell; the cursor ends at column 1 of that row.
void WriteMarked(Paglet& p, std::string_view text);

// The C key of the command wait: capture, then the status line's name and
// the review cursor back; the wait goes on.
Step CaptureCommand(Paglet& p);

}  // namespace paglet
