#pragma once
// The screen-line cut over a file's own bytes, in the file's encoding. A
// UTF-8 file's line is shown one character a cell, so its cut counts
// characters and answers in bytes; a CP437 file's bytes are its cells; in
// formatted text a cell's sequences and strikes go with it.

#include <cstddef>
#include <string_view>

#include "fileio/text_formatting.h"

namespace paglet {

// How many bytes a cut may look at: those of 81 characters, and a mark.
std::size_t CutViewBytes(TextForm form);

// The bytes at file offset `offset` that no screen line shows: a UTF-8
// file's byte-order mark at its very start, so the first line is cut as
// the display shows it.
std::size_t HiddenBytesAt(std::string_view pending, TextEncoding encoding, std::int64_t offset);

// CutScreenLine over the bytes `pending` of a file line in `form`: how
// many of them the next screen line takes. `pending` holds the line's rest
// or at least CutViewBytes of it.
std::size_t CutFileScreenLine(std::string_view pending, TextForm form);

// ScreenLinesOf over the bytes of a file line in `form`.
std::size_t FileScreenLinesOf(std::string_view line, TextForm form);

}  // namespace paglet
