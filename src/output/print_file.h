#pragma once
// Printing sends the whole viewed file to the printer, its lines broken to
// at most 80 characters, and then a form feed.

#include <string_view>

#include "core/paglet.h"

namespace paglet {

// Where a line of more than 80 characters is broken: after the last
// character within the first 80 that is no letter or digit and does not
// follow a blank, or else after 80. It returns the length of the printed
// part.
std::size_t PrintBreak(std::string_view line);

// No header is printed, so the file's name is not needed. Leaves the viewed
// file at its end (or where Escape stopped the reading): the callers keep
// and restore its read position themselves.
void PrintFile(Paglet& p, int fileNumber, std::string_view printerDevice);

}  // namespace paglet
