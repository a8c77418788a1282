/*
 * Repaints one letter of the key summary in place and restores colours and window.
 */
#include "viewer/key_line.h"

#include <string_view>

namespace paglet {

void MarkKeyLetter(Paglet& p, char letter, bool flag) {
  Console& con = p.console;
  const auto found = p.program.keyLine.find(letter);
  // Index 0 is column 2, where DrawFrame starts the line; a missing letter lands there too.
  const int position = found == Text::npos ? 1 : static_cast<int>(found) + 1;
  con.SetTextWindow();
  con.MoveCursor(1, position + 1);
  con.SetColours(flag ? 4 : 0, 7);
  con.WriteLine(std::string_view(&letter, 1));
  con.SetColours(p.program.normalFg, p.program.normalBg);
  con.SetTextWindow(2, 24);
}

}  // namespace paglet
