#pragma once
// The file-name prompt and the taking apart of what was entered.

#include <string_view>

#include "core/paglet.h"

namespace paglet {

// Blanks taken off the ends of an entry, the way every entry is cleaned.
std::string_view TrimLeading(std::string_view text);
std::string_view TrimTrailing(std::string_view text);
std::string_view Trim(std::string_view text);

Step FileNamePrompt(Paglet& p);
Step TakeFileSpec(Paglet& p);

}  // namespace paglet
