#pragma once
// The command processor: COMSPEC when it names a host program, else SHELL,
// else /bin/sh. Every run hands the terminal to the child and takes it back.

#include <string>
#include <string_view>
#include <vector>

#include "pc/backend.h"
#include "pc/failure.h"

namespace paglet {

class Dos;
using Text = std::string;  // CP437

inline constexpr std::size_t kCommandLineMax = 124;

class CommandProcessor {
 public:
  CommandProcessor(const Dos& dos, FailureHandler raise);

  // An interactive command prompt, until the user leaves it.
  void RunShell(Backend& backend);
  // One command line of at most 124 characters; a longer one raises 5.
  void RunCommand(Backend& backend, std::string_view line);
  // "editorCommand fileName", with the file name reaching the editor as one
  // argument whatever it holds: sh -c 'EDITOR "$1"' paglet HOSTFILE.
  void RunEditor(Backend& backend, std::string_view editorCommand, std::string_view fileName);

  // The host program that runs as the command processor.
  std::string ProgramPath() const;

 private:
  void Run(Backend& backend, const std::vector<std::string>& argv);

  const Dos& dos_;
  FailureHandler raise_;
};

}  // namespace paglet
