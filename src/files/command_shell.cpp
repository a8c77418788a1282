// Shell (S): the command processor, interactive, until the user leaves it.

#include <string_view>

#include "dos/command_processor.h"
#include "files/dialog_box.h"
#include "files/file_operations.h"

namespace paglet {
namespace {

constexpr std::string_view kReturnHint = "Enter \"exit\" to return to PAGLET";
constexpr std::string_view kShellKilled = "The shell was ended by signal ";

}  // namespace

AfterOperation RunCommandShell(Paglet& p, DialogState& dialog) {
  Console& con = p.console;
  con.SetTextWindow();
  con.ClearTextWindow();
  int row = 1;
  con.PutTextAttr(1, row, kReturnHint, 7);
  con.WriteLine("");
  const ProcessEnd end =
      p.Check(CommandProcessor(p.dos).RunShell(p.pc.backend, kReturnHint), ProcessEnd{});
  // The file may have changed in the shell: the page is written again from
  // the file on a cleared window, not over what it showed before.
  dialog.pageMayHaveChanged = true;
  con.ClearTextWindow();
  DimPage(p, dialog);
  // A shell that could not start has been reported by the trap; the status
  // of one that exited is its last command's, which the user has seen.
  if (end.signal != 0) {
    // Its own last words went with the terminal it had.
    DrawDialogBox(p);
    WriteCentred(p, 14, Text(kShellKilled) + LongToText(end.signal) + ".", 7);
    PressAnyKeyToContinue(p);
  }
  return AfterOperation::Menu;
}

}  // namespace paglet
