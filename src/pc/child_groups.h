#pragma once
// The host commands that must not outlive PAGLET (the printer command, the
// speech command) each run in a process group of their own, listed here so
// that the handler of a fatal signal can end them. A signal handler can
// reach nothing but static storage, so the list is one per process; every
// function is async-signal-safe.

#include <sys/types.h>

namespace paglet {

// False when the list is full: the group is then not ended by a signal.
bool AdoptChildGroup(pid_t group) noexcept;
void ReleaseChildGroup(pid_t group) noexcept;
// Sends SIGTERM to every listed group (and to its first process, in case
// that has not made its group yet).
void EndChildGroups() noexcept;

}  // namespace paglet
