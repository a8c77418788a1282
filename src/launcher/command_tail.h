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
// DOS form where it names something on the host. A character CP437 lacks
// becomes "_", never a DOS wildcard.
Text CommandTail(std::span<const std::string_view> args);

// A host path in DOS form when it names an existing file or folder, or when
// the part before its last "/" is an existing folder (a new file, a
// pattern): each "/" becomes "\", a folder gets a trailing "\", and each
// existing file or folder on the way whose name would not reach DOS as it
// is (CP437 lacks a character of it, or DOS would read a separator or a
// wildcard in it) is written as its short alias, so the name leads back to
// it. A "/" behind the name of an existing file starts the editor command
// and is kept. Anything else is only converted to CP437.
Text DosFileArgument(std::string_view arg);

}  // namespace paglet
