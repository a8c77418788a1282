// Delete (D) deletes the viewed file after a question whose shown answer is
// N.

#include <string_view>

#include "files/dialog_box.h"
#include "files/file_operations.h"
#include "pc/cp437.h"

namespace paglet {
namespace {

constexpr std::string_view kDelete = "Delete ";
constexpr std::string_view kYesNo = "? (Y/N):";
constexpr int kQuestionColumn = 24;
constexpr int kLastAnswerColumn = 57;  // It leaves a blank before the box's frame.
// The answer's "N" stands at column L + 26 for a question of length L.
constexpr std::size_t kQuestionRoom = kLastAnswerColumn - 26;

}  // namespace

AfterOperation DeleteViewedFile(Paglet& p, DialogState&) {
  if (RefusedAsNotOnDisk(p)) return AfterOperation::Menu;
  Console& con = p.console;
  DrawDialogBox(p);
  con.Beep();
  const Text question =
      Text(kDelete) +
      Shortened(p.program.fileSpec, kQuestionRoom - kDelete.size() - kYesNo.size()) + Text(kYesNo);
  const int length = static_cast<int>(question.size());
  int row = 14;
  con.PutTextAttr(kQuestionColumn, row, question, 7);
  con.SetColours(7, 0);
  con.MoveCursor(14, length + 26);
  con.WriteLine("N");
  con.DropWaitingKeys();
  // The field holds the "N" it shows: Right arrow or Enter after an editing
  // key takes that, and only a typed Y deletes.
  const std::optional<Text> answer =
      AskField(p, {.row = 14, .columnBase = length + 25, .width = 1, .field = "N"});
  if (!answer || UpperCaseAz(*answer) != "Y") return AfterOperation::Menu;
  p.Check(p.files.Delete(p.program.fileSpec));
  p.program.fileSpec.clear();
  return AfterOperation::LeaveToPrompt;
}

}  // namespace paglet
