#pragma once
// Writing one laid-out screen line: cell by cell through the video BIOS, as
// one text through the text output, or plainly on a search page.

#include "core/paglet.h"

namespace paglet {

// How a control character (codes 0-31 that layout left) is shown.
enum class ControlLook {
  Blank,          // With filter ON the cell stays blank.
  SwappedLetter,  // With filter OFF and swap ON it shows code + 64 in swapped colours.
  OwnGlyph,       // With filter and swap OFF it shows its own glyph in the text colours.
};

ControlLook ControlLookFor(bool filter, bool swap);

// The attribute with foreground and background exchanged.
int SwappedAttr(int attr);

// The attribute of a character of formatted text in `style`, on a line
// written in `attr`: bold is the colour + 8; underlined is light cyan on a
// colour display, and on a monochrome one, which shows no SGR colours, the
// underline (foreground 1) where the background is black.
int StyledAttr(int attr, const TextStyle& style, bool monochrome);

// Writes view.piece on row view.screenRow + 1 in view.textAttr. Returns
// false when the user left the document in a sentence stop.
bool WritePiece(Paglet& p);

}  // namespace paglet
