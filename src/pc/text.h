#pragma once
// PAGLET's own text: CP437, one byte a character, as every screen, name and
// message of the program holds it. Host names and UTF-8 are converted at
// the DOS boundary (dos/) and nowhere else.

#include <string>

namespace paglet {

using Text = std::string;

}  // namespace paglet
