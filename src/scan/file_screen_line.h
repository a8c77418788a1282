#pragma once
// The screen-line cut over a file's own bytes, in the file's encoding. A
// UTF-8 file's line is shown one character a cell, so its cut counts
// characters and answers in bytes; a CP437 file's bytes are its cells.

#include <cstddef>
#include <string_view>

#include "fileio/text_encoding.h"

namespace paglet {

// How many bytes a cut may look at: those of 81 characters.
std::size_t CutViewBytes(TextEncoding encoding);

// CutScreenLine over the bytes `pending` of a file line in `encoding`: how
// many of them the next screen line takes. `pending` holds the line's rest
// or at least CutViewBytes of it.
std::size_t CutFileScreenLine(std::string_view pending, TextEncoding encoding);

// ScreenLinesOf over the bytes of a file line in `encoding`.
std::size_t FileScreenLinesOf(std::string_view line, TextEncoding encoding);

}  // namespace paglet
