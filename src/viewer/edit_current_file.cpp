#include "viewer/edit_current_file.h"

#include <string_view>

#include "console/line_editor.h"
#include "core/shared_texts.h"
#include "dos/command_processor.h"
#include "dos/host_paths.h"
#include "pc/cp437.h"
#include "scan/open_document.h"
#include "viewer/help_document.h"

namespace paglet {
namespace {

constexpr std::string_view kEditorPrompt = "Enter pathname of text editor: ";
constexpr std::string_view kEditorFailed = "The editor ended with status ";

void ReopenAtPage(Paglet& p) {
  ViewState& v = p.view;
  if (p.settings.helpMode) {
    v.fileNumber = kHelpChannel;
    p.Check(p.files.Open(HelpDocumentName(p.dos), kHelpChannel, OpenMode::Input));
  } else {
    v.fileNumber = kViewedFileChannel;
    p.Check(p.files.Open(p.program.fileSpec, kViewedFileChannel, OpenMode::Input));
  }
  PositionAtPage(p, v.pageIndex);
}

// A message where the editor's prompt stands, on a cleared page, and a key.
void Report(Paglet& p, std::string_view message) {
  Console& con = p.console;
  con.ClearTextWindow();
  con.SetCursorPos(BiosPos{0, 9});
  con.DosPrint(message);
  con.SetCursorPos(BiosPos{0, 11});
  con.DosPrint(kPressAnyKey);
  WaitKey(con, p.program.cursorShape);
}

// The editor's command, asked for while none is set. Empty when the user
// gave none: Escape, or an answer with nothing to run, since the command
// line would then start the viewed file itself.
Text AskEditor(Paglet& p) {
  Console& con = p.console;
  con.ClearTextWindow();
  con.SetCursorPos(BiosPos{0, 9});
  con.SetCursorShape(p.program.cursorShape);
  con.DosPrint(kEditorPrompt);
  const FieldResult answer = EditField(con, {.normalShape = p.program.cursorShape,
                                             .row = 10,
                                             .columnBase = 31,
                                             .width = 40,
                                             .echo = true});
  return answer.escaped || Trim(answer.text).empty() ? Text{} : answer.text;
}

}  // namespace

Step EditCurrentFile(Paglet& p) {
  p.Check(p.files.CloseAll());
  // Standard input or a pipe has no file behind its name for an editor.
  if (p.dos.IsPipeOrStandardInput(p.program.fileSpec)) {
    Report(p, kNotOnDisk);
    ReopenAtPage(p);
    return Step::OpenViewedFileAtStatus;
  }
  Text& editor = p.settings.editorPath;
  // The editor the user set for every program comes before the question.
  if (Trim(editor).empty()) editor = DosText(p.dos.settings().editor);
  if (Trim(editor).empty()) {
    const Text answer = AskEditor(p);
    if (answer.empty()) {
      ReopenAtPage(p);
      return Step::OpenViewedFileAtStatus;
    }
    editor = answer;
  }
  const int status =
      p.Check(CommandProcessor(p.dos).RunEditor(p.pc.backend, editor, p.program.fileSpec), -1);
  // The editor's own message went with the terminal it had: say that it
  // failed on PAGLET's screen, where the user is now.
  if (status > 0) Report(p, Text(kEditorFailed) + LongToText(status) + ".");
  return Step::OpenViewedFile;
}

}  // namespace paglet
