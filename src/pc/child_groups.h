#pragma once
// The host commands that must not outlive PAGLET (the printer command, the
// speech command) each run in a process group of their own, listed here so
// that the handler of a fatal signal can end them. A signal handler can
// reach nothing but static storage, so the list is one per process; every
// function is async-signal-safe.

#include <sys/types.h>

namespace paglet {

// Returns false when the list is full or `group` is no group's number; the
// group is then not ended by a signal.
bool AdoptChildGroup(pid_t group) noexcept;
// Releases a listed group, or the terminal child of that number.
void ReleaseChildGroup(pid_t group) noexcept;

// The command processor or the editor: it runs in PAGLET's own process
// group, holding the terminal, one at a time.
void AdoptTerminalChild(pid_t pid) noexcept;
// Returns the terminal child's number while it runs, and 0 otherwise.
pid_t TerminalChild() noexcept;

// Sends SIGTERM to every listed group (and to its first process, in case
// that has not made its group yet), and hangs up the terminal child and
// what it started: SIGHUP, which an interactive shell heeds where it
// ignores SIGTERM, then SIGTERM.
void EndChildGroups() noexcept;

}  // namespace paglet
