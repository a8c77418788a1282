#pragma once
// The few things every part of the back end needs from the terminal's
// terminfo entry and its output.

#include <string>
#include <string_view>

namespace paglet {

// A terminfo string, or empty when the terminal lacks the capability.
std::string Capability(const char* name);

// Terminfo strings may hold padding, "$<5>", that only tputs understands;
// bytes written without curses leave it out.
std::string WithoutPadding(std::string_view s);

// Writes past curses, straight to standard output.
void WriteTerminal(std::string_view bytes);

}  // namespace paglet
