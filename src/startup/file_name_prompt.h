#pragma once
// The file-name prompt and the taking apart of what was entered.

#include <string_view>

#include "core/paglet.h"

namespace paglet {

// Asks for a name on row 1: "?" leads to the directory listing, Escape ends
// the run, and anything else is taken apart by TakeFileSpec next.
Step FileNamePrompt(Paglet& p);
// Takes the option block, the editor command and the folder part off
// fileSpec and applies the options. A name with a wildcard, or none while
// names are pending, leads to the picker; any other name is opened.
Step TakeFileSpec(Paglet& p);

}  // namespace paglet
