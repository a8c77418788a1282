#pragma once
// Renaming a host file without ever replacing what the new name holds.

#include <string>

namespace paglet {

// Returns 0, or the host error (EEXIST when `to` is taken). It never
// replaces `to`, even when another program creates it while the rename runs.
int RenameNoReplace(const std::string& from, const std::string& to);

}  // namespace paglet
