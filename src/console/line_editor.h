#pragma once
// The one line-input routine, and the one-key wait built on it.

#include <cstdint>

#include "console/console.h"

namespace paglet {

// The eleven parameters, in order: normal cursor shape, escaped (out), width,
// page up (out), column base, row, result (out), field text (in/out), echo,
// left out (out), home and end (in/out, 0 on return).
void EditField(Console& console, std::uint16_t normalShape, int& escaped, int width, int& pageUp,
               int columnBase, int row, Text& result, Text& fieldText, int echo, int& leftOut,
               int& homeAndEnd);

// A key, upper-cased (a-z only, also as the second character of an extended
// key), through a width-1 field without echo at row 25, column 80.
void WaitKey(Console& console, std::uint16_t normalShape, int& escaped, int& pageUp, Text& result,
             int& leftOut);

}  // namespace paglet
