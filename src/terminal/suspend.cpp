// Ctrl+Z: PAGLET stops as any program in a shell does, and comes back to a
// screen drawn again.

#include <curses.h>
#include <signal.h>

#include "terminal/terminal_backend.h"

namespace paglet {

void TerminalBackend::Suspend() {
  listener_.Silence();
  Draw();
  display_.LeaveCursorStyle();
  def_prog_mode();
  endwin();
  // The signal's own action, whatever curses set up for it, and for the
  // whole process group, so that a man or git that started PAGLET stops
  // too and the shell takes the terminal back. PAGLET stops before kill
  // returns; it returns at once where no shell can take the terminal (an
  // orphaned group), and the screen is simply drawn again.
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction previous {};
  sigaction(SIGTSTP, &stop, &previous);
  kill(0, SIGTSTP);
  sigaction(SIGTSTP, &previous, nullptr);
  TakeBackTerminal();
}

}  // namespace paglet
