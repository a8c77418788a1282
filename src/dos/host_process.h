#pragma once
// Starting and waiting for host programs.

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace paglet {

struct ChildIo {
  int stdinFd = -1;          // It is the child's standard input; -1 keeps ours.
  bool quietOutput = false;  // Standard output and error go to /dev/null.
  // The child runs in a process group of its own, which a fatal signal to
  // PAGLET ends (pc/child_groups.h) until WaitProcess has seen the child end.
  bool endsWithProgram = false;
  // The child runs in PAGLET's own group with the terminal (the command
  // processor, the editor), and a fatal signal to PAGLET hangs it up until
  // WaitProcess has seen it end.
  bool holdsTerminal = false;
};

struct StartedProcess {
  pid_t pid = -1;
  int hostError = 0;  // The host error that kept it from starting, or 0.
};

// Starts the program at path argv[0]. The child begins with the default
// handling of every signal and no signal blocked, whatever ours are.
StartedProcess StartProcess(const std::vector<std::string>& argv, const ChildIo& io);

// How a child ended.
struct ProcessEnd {
  // The exit status, or 128 + the signal that ended it; -1 when it could not
  // be waited for.
  int status = -1;
  int signal = 0;  // The signal that ended it, or 0 when it exited.
};

ProcessEnd WaitProcessEnd(pid_t pid);
// Waits for the child and returns its exit status, or 128 + the signal that
// ended it.
int WaitProcess(pid_t pid);

// The child's exit status as WaitProcess gives it, once it has ended;
// nullopt while it runs. Never blocks.
std::optional<int> ProcessEnded(pid_t pid);

// Ends a child started in a group of its own, and everything it started
// there: asked to end, then, after a moment, made to. Returns once it has.
void EndProcessGroup(pid_t pid);

// Finds a program that can be run: a name with a "/" in it must itself be an
// executable file, and any other is looked for along `searchPath`. It returns
// the path to run it by, or empty.
std::string FindHostProgram(const std::string& name, const std::string& searchPath);

}  // namespace paglet
