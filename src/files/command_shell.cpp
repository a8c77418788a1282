// Shell (S): the command processor, interactive, until the user leaves it.

#include <string_view>

#include "dos/command_processor.h"
#include "files/dialog_box.h"
#include "files/file_operations.h"

namespace paglet {
namespace {

constexpr std::string_view kReturnHint = "Enter \"exit\" to return to PAGLET";
constexpr std::string_view kShellFailed = "The shell ended with status ";

}  // namespace

AfterOperation RunCommandShell(Paglet& p, DialogState& dialog) {
  Console& con = p.console;
  con.SetTextWindow();
  con.ClearTextWindow();
  int row = 1;
  con.PutTextAttr(1, row, kReturnHint, 7);
  con.WriteLine("");
  const int status = CommandProcessor(p.dos, [&p](Failure failure) {
                       p.Raise(failure);
                     }).RunShell(p.pc.backend, kReturnHint);
  con.ClearTextWindow();
  DimPage(p, dialog);
  if (status > 0) {
    // Its own last words went with the terminal it had.
    DrawDialogBox(p);
    WriteCentred(p, 14, Text(kShellFailed) + LongToText(status) + ".", 7);
    PressAnyKeyToContinue(p);
  }
  return AfterOperation::Menu;
}

}  // namespace paglet
