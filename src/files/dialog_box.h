#pragma once
// The framed box the file operations and the directory listing ask in, the
// dialog's colours, and the small prompts they share.

#include <cstdint>
#include <optional>
#include <string_view>

#include "console/line_editor.h"
#include "core/paglet.h"
#include "core/shared_texts.h"

namespace paglet {

// The columns inside the box's frame, 21-58.
inline constexpr std::size_t kBoxInside = 38;
// The widest text in the box: a blank stays on either side, inside the frame.
inline constexpr std::size_t kBoxTextWidth = kBoxInside - 2;

// The dialog's colours differ by display: colour, forced monochrome (option W
// on colour) and monochrome.
struct DialogColours {
  int dimmed = 8;  // The foreground of the page under the dialog, on 0.
  int frame = 4;   // The frame's and the choice prompt's other characters', on 0.
  std::uint8_t captionHot = 14;
  std::uint8_t promptHot = 14;
};

DialogColours ColoursOf(const Paglet& p);

// Draws the box on rows 8-21, columns 20-59, and erases everything inside it.
void DrawDialogBox(Paglet& p);

// Writes `text` centred on `row` through the BIOS.
void WriteCentred(Paglet& p, int row, std::string_view text, std::uint8_t attr);

// Edits a field with echo and the normal cursor shape. It gives the accepted
// text, or nothing after Escape.
std::optional<Text> AskField(Paglet& p, FieldRequest request);

// The text padded with blanks, or cut, to exactly `width` characters.
Text Padded(std::string_view text, std::size_t width);

// The text itself when it has at most `width` characters; otherwise its
// start and its end with "..." between them, `width` characters in all, so
// that a long name keeps its drive and its file name.
Text Shortened(std::string_view text, std::size_t width);

// For standard input, a pipe or a FIFO, shows "Not a file on disk." in the
// box, waits for a key and returns true, since there is no file to act on by
// its name.
bool RefusedAsNotOnDisk(Paglet& p);

// Waits for one key with the normal cursor shape; the key does nothing.
void WaitAnyKey(Paglet& p);

// Shows "Press any key to continue." on row 18, then waits for a key.
void PressAnyKeyToContinue(Paglet& p);

}  // namespace paglet
