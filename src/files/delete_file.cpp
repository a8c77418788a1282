// Delete (D): the viewed file, after a question whose shown answer is N.

#include <string_view>

#include "files/dialog_box.h"
#include "files/file_operations.h"
#include "pc/cp437.h"

namespace paglet {

AfterOperation DeleteViewedFile(Paglet& p, DialogState&) {
  Console& con = p.console;
  DrawDialogBox(p);
  con.Beep();
  const Text question = "Delete " + p.program.fileSpec + "? (Y/N):";
  const int length = static_cast<int>(question.size());
  int row = 14;
  con.PutTextAttr(24, row, question, 7);
  con.SetColours(7, 0);
  con.MoveCursor(14, length + 26);
  con.WriteLine("N");
  const std::optional<Text> answer =
      AskField(p, {.row = 14, .columnBase = length + 25, .width = 1, .field = "Y"});
  if (!answer || UpperCaseAz(*answer) != "Y") return AfterOperation::Menu;
  p.Check(p.files.Delete(p.program.fileSpec));
  p.program.fileSpec.clear();
  return AfterOperation::LeaveToPrompt;
}

}  // namespace paglet
