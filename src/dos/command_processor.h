#pragma once
// The command processor: COMSPEC when it names a host program, else SHELL,
// else /bin/sh. Every run hands the terminal to the child and takes it back.

#include <string>
#include <string_view>
#include <vector>

#include "dos/host_process.h"
#include "pc/backend.h"
#include "pc/failure.h"
#include "pc/text.h"

namespace paglet {

class Dos;
inline constexpr std::size_t kCommandLineMax = 124;

class CommandProcessor {
 public:
  explicit CommandProcessor(const Dos& dos) : dos_(dos) {}

  // Each tells how the child ended: its exit status (128 + the signal that
  // ended it), or the failure that kept it from running, which is given
  // once the terminal is back, for a report on it.

  // An interactive command prompt, until the user leaves it. `banner` is
  // written on the terminal first, above the prompt. The signal that ended
  // it comes apart from the status, which is the last command's, the
  // user's own affair.
  Outcome<ProcessEnd> RunShell(Backend& backend, std::string_view banner = {});
  // Runs one command line of at most 124 characters; a longer one fails
  // with 5.
  Outcome<int> RunCommand(Backend& backend, std::string_view line);
  // Runs "editorCommand fileName", with the file name reaching the editor as
  // one argument whatever it holds: sh -c 'EDITOR "$1"' paglet HOSTFILE. The
  // two together are held to the same 124 characters.
  Outcome<int> RunEditor(Backend& backend, std::string_view editorCommand,
                         std::string_view fileName);

  // Returns the host program that runs as the command processor.
  std::string ProgramPath() const;

 private:
  Outcome<ProcessEnd> Run(Backend& backend, const std::vector<std::string>& argv,
                          std::string_view banner = {});

  const Dos& dos_;
};

}  // namespace paglet
