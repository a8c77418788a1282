#pragma once
// Whether a file is there is asked the DOS way: renaming it to its own name
// fails with 58 when it exists and 53 when it does not.

#include <optional>
#include <string_view>

#include "core/paglet.h"

namespace paglet {

// Returns what the rename raised, 53 or 58, and nothing otherwise. Any other
// failure goes to the trap as usual.
std::optional<Failure> ProbeExistence(Paglet& p, std::string_view name);

}  // namespace paglet
