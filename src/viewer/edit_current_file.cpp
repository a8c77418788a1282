#include "viewer/edit_current_file.h"

#include <string_view>

#include "console/line_editor.h"
#include "dos/command_processor.h"
#include "dos/host_paths.h"
#include "scan/open_document.h"
#include "viewer/help_document.h"

namespace paglet {
namespace {

constexpr std::string_view kEditorPrompt = "Enter pathname of text editor: ";
constexpr std::string_view kEditorFailed = "The editor ended with status ";
constexpr std::string_view kPressAnyKey = "Press any key to continue.";

void ReopenAtPage(Paglet& p) {
  ViewState& v = p.view;
  if (p.settings.helpMode) {
    v.fileNumber = kHelpChannel;
    p.Check(p.files.Open(HelpDocumentName(p.dos), kHelpChannel, OpenMode::Input));
  } else {
    v.fileNumber = kViewedFileChannel;
    p.Check(p.files.Open(p.program.fileSpec, kViewedFileChannel, OpenMode::Input));
  }
  p.Check(p.files.SetPosition(v.fileNumber, PageStartOf(p, v.pageIndex)));
}

// The editor's own message went with the terminal it had: say that it
// failed on PAGLET's screen, where the user is now.
void ReportFailure(Paglet& p, int status) {
  Console& con = p.console;
  con.ClearTextWindow();
  con.SetCursorPos(BiosPos{0, 9});
  con.DosPrint(Text(kEditorFailed) + LongToText(status) + ".");
  con.SetCursorPos(BiosPos{0, 11});
  con.DosPrint(kPressAnyKey);
  WaitKey(con, p.program.cursorShape);
}

}  // namespace

Step EditCurrentFile(Paglet& p) {
  Console& con = p.console;
  p.Check(p.files.CloseAll());
  Text& editor = p.settings.editorPath;
  // The editor the user set for every program comes before the question.
  if (editor.empty()) editor = DosText(p.dos.settings().editor);
  if (editor.empty()) {
    con.ClearTextWindow();
    con.SetCursorPos(BiosPos{0, 9});
    con.SetCursorShape(p.program.cursorShape);
    con.DosPrint(kEditorPrompt);
    const FieldResult answer = EditField(con, {.normalShape = p.program.cursorShape,
                                               .row = 10,
                                               .columnBase = 31,
                                               .width = 40,
                                               .echo = true});
    if (answer.escaped) {
      ReopenAtPage(p);
      return Step::OpenViewedFileAtStatus;
    }
    editor = answer.text;
  }
  const int status = CommandProcessor(p.dos, [&p](Failure failure) {
                       p.Raise(failure);
                     }).RunEditor(p.pc.backend, editor, p.program.fileSpec);
  if (status > 0) ReportFailure(p, status);
  return Step::OpenViewedFile;
}

}  // namespace paglet
