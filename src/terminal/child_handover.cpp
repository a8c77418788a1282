// Lending the terminal to a child (the command processor, an editor) and
// taking it back.

#include <curses.h>

#include "terminal/terminal_backend.h"

namespace paglet {

int TerminalBackend::RunChild(const std::function<int()>& child) {
  listener_.Cut();
  Draw();
  display_.LeaveCursorStyle();
  def_prog_mode();
  endwin();
  // Taken back however the child's run ends: a failure inside it unwinds
  // through here.
  struct TakeBack {
    TerminalBackend& terminal;
    ~TakeBack() { terminal.TakeBackTerminal(); }
  } takeBack{*this};
  TerminalSignals::ChildRun letSignalsPass;
  return child();
}

void TerminalBackend::TakeBackTerminal() {
  reset_prog_mode();
  display_.TakeBack();
}

}  // namespace paglet
