#pragma once
// Puts the terminal back on every way out of the program, and turns a change
// of the terminal's size into something poll() can wait for.
//
// The curses library restores the terminal on its own normal end only; a
// signal, a crash, an exit() from deep inside or an uncaught exception would
// leave the user's shell in raw mode on the alternate screen. The handlers
// here write a reset string prepared in advance and restore the saved
// terminal modes, using nothing but system calls, end the commands that must
// not outlive PAGLET (pc/child_groups.h), then let the signal take its usual
// course.

#include <signal.h>

#include <string_view>

namespace paglet {

class TerminalSignals {
 public:
  // Saves the modes of the terminal on `fd` as they are now, before curses
  // changes them, and installs the handlers. One instance at a time.
  explicit TerminalSignals(int fd);
  ~TerminalSignals();
  TerminalSignals(const TerminalSignals&) = delete;
  TerminalSignals& operator=(const TerminalSignals&) = delete;

  // From now on a way out writes `resetBytes` to the terminal (at most a few
  // hundred bytes) before restoring its modes.
  void Arm(std::string_view resetBytes);
  // The program ends normally and curses has restored the terminal itself.
  void Disarm();

  // Becomes readable when the terminal has changed its size.
  int resizeFd() const;
  // True when the size changed since the last call.
  bool TakeResize();

  // While a child process has the terminal, Ctrl+C and Ctrl+\ are the
  // child's: PAGLET, in the same process group, lets them pass.
  class ChildRun {
   public:
    ChildRun();
    ~ChildRun();
    ChildRun(const ChildRun&) = delete;
    ChildRun& operator=(const ChildRun&) = delete;

   private:
    struct sigaction interrupt_ {};
    struct sigaction quit_ {};
  };
};

}  // namespace paglet
