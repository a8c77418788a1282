#pragma once
// The launcher's dealings with the host's standard streams: copying to an
// output that is not a terminal, and keys from the terminal whatever
// standard input is.

#include <string>
#include <string_view>
#include <vector>

#include "dos/unique_fd.h"

namespace paglet {

// Writes all of `text` to `fd`; false on a write error (a full disk,
// /dev/full).
bool WriteAll(int fd, std::string_view text);

// Copies each host file named, or standard input for "-" or when none is,
// to `out` unchanged, in their order, as pagers do when their output is no
// terminal. Names that cannot be read are reported on standard error and
// the others still copied. Returns the exit status: 0, or 1 after a failure.
int CopyToOutput(const std::vector<std::string>& names, int out);

// Standard input, moved off descriptor 0 to be kept, and the terminal put in
// its place so that keys come from it.
struct TakenInput {
  UniqueFd input;
  std::string error;  // It is empty when it worked.
};
TakenInput TakeStandardInput();

// Puts the terminal on descriptor 0 when standard input is something else.
// Returns an error text, or empty.
std::string KeysFromTerminal();

}  // namespace paglet
