// Shell (S): the command processor, interactive, until the user leaves it.

#include <string_view>

#include "dos/command_processor.h"
#include "files/file_operations.h"

namespace paglet {
namespace {

constexpr std::string_view kReturnHint = "Enter \"exit\" to return to PAGLET";

}  // namespace

AfterOperation RunCommandShell(Paglet& p, DialogState& dialog) {
  Console& con = p.console;
  con.SetTextWindow();
  con.ClearTextWindow();
  int row = 1;
  con.PutTextAttr(1, row, kReturnHint, 7);
  con.WriteLine("");
  CommandProcessor(p.dos, [&p](int code) { p.Raise(code); }).RunShell(p.pc.backend, kReturnHint);
  con.ClearTextWindow();
  DimPage(p, dialog);
  return AfterOperation::Menu;
}

}  // namespace paglet
