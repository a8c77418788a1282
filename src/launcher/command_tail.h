#pragma once
// From the host's command line to what PAGLET starts with: the launcher's
// own long options, the DOS option letters, the names to view.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pc/text.h"

namespace paglet {

// The version PAGLET shows: "2.72".
std::string_view ProgramVersion();

// The answer to --help, for standard output.
std::string HelpText();

// "-" names standard input, as it does for most programs.
inline constexpr std::string_view kStandardInputArgument = "-";

struct LaunchRequest {
  enum class Kind { Help, Version, Run, BadOption };
  Kind kind = Kind::Run;
  std::string badOption;  // The option as given, for BadOption.
  // Every DOS option block merged into one ("-n -r" is "-nr"), or empty.
  std::string optionBlock;
  // A "/" and the editor's command given as an argument of its own, or
  // empty.
  std::string editorCommand;
  std::vector<std::string> names;  // They are as the host spells them, in their order.
  // Names from this index on came after "--", so they are names whatever
  // they look like; without "--" it is SIZE_MAX.
  std::size_t firstNameAfterEnd = SIZE_MAX;
};

// Reads `args`, which lack the program's own name. Every argument that
// starts with "--" is the launcher's, wherever it stands, until "--" ends
// them; the first of --help, --version or an unknown one decides. After
// "--" every argument is a name ("-" is still standard input).
LaunchRequest ReadArguments(std::span<const std::string_view> args);

// What standard error says for an unknown long option.
std::string BadOptionText(std::string_view option);

}  // namespace paglet
