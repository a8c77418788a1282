#pragma once
// Whether a file is there, asked the DOS way: renaming it to its own name
// fails with 58 when it exists and 53 when it does not.

#include <optional>
#include <string_view>

#include "core/paglet.h"

namespace paglet {

// What the rename raised, 53 or 58; nothing when it raised nothing. Any
// other failure goes to the trap as usual.
std::optional<Failure> ProbeExistence(Paglet& p, std::string_view name);

}  // namespace paglet
