#pragma once
// The choice over a grid of entries already on the screen: five to a row
// from row 2, each 15 columns wide, an entry's text running up to its first
// blank.

#include "console/console.h"

namespace paglet {

// How ChooseEntry ended, in its status.
enum class ChoiceStatus { Other = 0, Escaped = 1, Chosen = 2 };

struct ChoiceRequest {
  int lastColumn = 0;  // The last entry's column on the last row, 0-4.
  int lastRow = 0;
  bool more = false;  // More entries follow this page.
  bool selectionAllowed = false;
  int videoMode = 3;
};

// Moves a block cursor over the entries; Enter returns the entry under it
// in `result`, Escape and any other key leave `result` as it was.
ChoiceStatus ChooseEntry(Console& console, const ChoiceRequest& request, Text& result);

// Reads entry (row r, column c) back from the screen into `text` and writes
// it again: in attribute 14 as text output, in any other through the BIOS.
void RewriteEntry(Console& console, std::uint8_t attr, int c, int r, Text& text);

// Writes each character of the entry through the BIOS, one cell at a time,
// in reverse video.
void SpellEntry(Console& console, int c, int r);

}  // namespace paglet
