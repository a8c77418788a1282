#pragma once
// Texts that more than one subsystem shows, written once here so that the
// trap, the dialog and the editor launch say the same words.

#include <string_view>

namespace paglet {

inline constexpr std::string_view kPressAnyKey = "Press any key to continue.";
// Standard input, a pipe or a FIFO has no file to delete, rename or edit.
inline constexpr std::string_view kNotOnDisk = "Not a file on disk.";

}  // namespace paglet
