#pragma once
// The file-name prompt and the taking apart of what was entered.

#include <string_view>

#include "core/paglet.h"

namespace paglet {

Step FileNamePrompt(Paglet& p);
Step TakeFileSpec(Paglet& p);

}  // namespace paglet
