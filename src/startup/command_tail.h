#pragma once
// From the host's command line to the DOS command tail PAGLET starts with.

#include <span>
#include <string>
#include <string_view>

namespace paglet {

using Text = std::string;  // CP437

// The version PAGLET shows: "2.72".
std::string_view ProgramVersion();

// The answer to --help, for standard output.
std::string HelpText();

struct LaunchRequest {
  enum class Kind { Help, Version, Run };
  Kind kind = Kind::Run;
  Text commandTail;  // for Run
};

// `args` without the program's own name.
LaunchRequest ReadArguments(std::span<const std::string_view> args);

// The arguments joined by single blanks, in CP437, with the file argument in
// DOS form where it names something on the host.
Text CommandTail(std::span<const std::string_view> args);

// A host path in DOS form when it names an existing file or folder, or when
// the part before its last "/" is an existing folder (a new file, a
// pattern): each "/" becomes "\" and a folder gets a trailing "\". A "/"
// behind the name of an existing file starts the editor command and is
// kept. Anything else is returned as it is.
std::string DosFileArgument(std::string_view arg);

}  // namespace paglet
