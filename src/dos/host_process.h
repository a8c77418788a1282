#pragma once
// Starting and waiting for host programs.

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace paglet {

struct ChildIo {
  int stdinFd = -1;          // the child's standard input; -1 keeps ours
  bool quietOutput = false;  // standard output and error to /dev/null
  // In a process group of its own, which a fatal signal to PAGLET ends
  // (pc/child_groups.h) until WaitProcess has seen the child end.
  bool endsWithProgram = false;
  // In PAGLET's own group with the terminal (the command processor, the
  // editor), which a fatal signal to PAGLET hangs up until WaitProcess has
  // seen the child end.
  bool holdsTerminal = false;
};

struct StartedProcess {
  pid_t pid = -1;
  int hostError = 0;  // why it could not start
};

// Starts the program at path argv[0]. The child begins with the default
// handling of every signal and no signal blocked, whatever ours are.
StartedProcess StartProcess(const std::vector<std::string>& argv, const ChildIo& io);

// How a child ended.
struct ProcessEnd {
  int status = -1;  // its exit status, or 128 + the signal that ended it
  int signal = 0;   // the signal that ended it; 0 when it exited
};

// Waits for the child to end.
ProcessEnd WaitProcessEnd(pid_t pid);
// Waits for the child: its exit status, or 128 + the signal that ended it.
int WaitProcess(pid_t pid);

// The child's exit status as WaitProcess gives it, once it has ended;
// nullopt while it runs. Never blocks.
std::optional<int> ProcessEnded(pid_t pid);

// Ends a child started in a group of its own, and everything it started
// there: asked to end, then, after a moment, made to. Returns once it has.
void EndProcessGroup(pid_t pid);

// A program that can be run: a path to an executable file, or a name found
// on PATH; the path to run it by, or empty.
std::string FindHostProgram(const std::string& name, const std::string& searchPath);

}  // namespace paglet
