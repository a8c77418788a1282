#pragma once
// The few things every part of the back end needs from the terminal's
// terminfo entry and its output.

#include <string>
#include <string_view>

namespace paglet {

// Why the terminal that TERM names cannot place the cursor (TERM unset, no
// terminfo entry for it, or none of "cup" in it), in a few words; empty
// when it can. For before curses starts, on standard output.
std::string CursorPlacementProblem();

// A terminfo string, or empty when the terminal lacks the capability.
std::string Capability(const char* name);

// Terminfo strings may hold padding, "$<5>", that only tputs understands;
// bytes written without curses leave it out.
std::string WithoutPadding(std::string_view s);

// Writes past curses, straight to standard output.
void WriteTerminal(std::string_view bytes);

}  // namespace paglet
