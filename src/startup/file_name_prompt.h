#pragma once
// The file-name prompt and the taking apart of what was entered.

#include "startup/paglet.h"

namespace paglet {

Step FileNamePrompt(Paglet& p);
Step TakeFileSpec(Paglet& p);

}  // namespace paglet
