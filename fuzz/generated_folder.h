#pragma once
// A folder of awkward host names, made once for a fuzz run and removed at
// exit: names that clash in case, long names whose aliases collide with real
// short names, blanks, wildcard and separator characters, bytes that are not
// UTF-8, hidden files, a FIFO, and folders inside folders.

#include <string>

namespace paglet::fuzz {

// The folder's host path, without a trailing "/". It is made the current
// directory.
const std::string& GeneratedFolder();

}  // namespace paglet::fuzz
