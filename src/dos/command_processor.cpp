#include "dos/command_processor.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "dos/dos.h"
#include "dos/host_errors.h"
#include "dos/host_process.h"
#include "pc/cp437.h"

namespace paglet {
namespace {

constexpr const char* kFallbackShell = "/bin/sh";

// While a child has the terminal, Ctrl+C and Ctrl+\ are the child's: PAGLET
// waits through them, as a shell does for its commands.
class IgnoredInterrupts {
 public:
  IgnoredInterrupts() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &interrupt_);
    sigaction(SIGQUIT, &ignore, &quit_);
  }
  ~IgnoredInterrupts() {
    sigaction(SIGINT, &interrupt_, nullptr);
    sigaction(SIGQUIT, &quit_, nullptr);
  }
  IgnoredInterrupts(const IgnoredInterrupts&) = delete;
  IgnoredInterrupts& operator=(const IgnoredInterrupts&) = delete;

 private:
  struct sigaction interrupt_ {};
  struct sigaction quit_ {};
};

std::string SearchPath() {
  const char* path = std::getenv("PATH");
  return path == nullptr ? std::string{} : std::string(path);
}

// The editor's file on the host: where its DOS name leads, or, for a name
// that leads nowhere, the name itself with host separators.
std::string HostFileFor(const Dos& dos, std::string_view fileName) {
  const HostName host = dos.Resolve(fileName);
  if (!host.failure) return host.path;
  std::string name = Cp437ToUtf8(fileName);
  std::replace(name.begin(), name.end(), '\\', '/');
  return name;
}

}  // namespace

std::string CommandProcessor::ProgramPath() const {
  const std::string searchPath = SearchPath();
  for (const std::string& named : {dos_.settings().comspec, dos_.settings().shell}) {
    const std::string path = FindHostProgram(named, searchPath);
    if (!path.empty()) return path;
  }
  return kFallbackShell;
}

Outcome<ProcessEnd> CommandProcessor::Run(Backend& backend, const std::vector<std::string>& argv,
                                          std::string_view banner) {
  int startError = 0;
  ProcessEnd end;
  backend.RunChild([&] {
    const IgnoredInterrupts waiting;
    if (!banner.empty()) {
      // The terminal is the child's now: the text stands above its prompt.
      // A banner that cannot be written leaves the shell as useful.
      const std::string line = Cp437ToUtf8(banner) + "\n";
      if (write(STDOUT_FILENO, line.data(), line.size()) < 0) {
      }
    }
    const StartedProcess child = StartProcess(argv, {.holdsTerminal = true});
    if (child.pid < 0) {
      startError = child.hostError;
      return -1;
    }
    end = WaitProcessEnd(child.pid);
    return end.status;
  });
  if (startError != 0) return {end, FailureFromHostError(startError, HostOperation::Process)};
  return {end, std::nullopt};
}

Outcome<ProcessEnd> CommandProcessor::RunShell(Backend& backend, std::string_view banner) {
  return Run(backend, {ProgramPath()}, banner);
}

Outcome<int> CommandProcessor::RunCommand(Backend& backend, std::string_view line) {
  if (line.size() > kCommandLineMax) return {-1, Failure::IllegalArgument};
  const Outcome<ProcessEnd> ran = Run(backend, {ProgramPath(), "-c", Cp437ToUtf8(line)});
  return {ran.value.status, ran.failure};
}

Outcome<int> CommandProcessor::RunEditor(Backend& backend, std::string_view editorCommand,
                                         std::string_view fileName) {
  if (editorCommand.size() + 1 + fileName.size() > kCommandLineMax) {
    return {-1, Failure::IllegalArgument};
  }
  // The editor's command is the user's shell text; the file name is only
  // ever the positional parameter, never part of that text.
  const Outcome<ProcessEnd> ran =
      Run(backend, {kFallbackShell, "-c", Cp437ToUtf8(editorCommand) + " \"$1\"", "paglet",
                    HostFileFor(dos_, fileName)});
  return {ran.value.status, ran.failure};
}

}  // namespace paglet
