#include "startup/file_name_prompt.h"

#include <string_view>

#include "console/line_editor.h"
#include "pc/cp437.h"
#include "startup/start_up.h"

namespace paglet {

namespace {

constexpr std::string_view kPromptText = "Enter pathname of file to print: ";
constexpr std::string_view kListingHint = "Enter \"?\" to display a directory listing.";

void DrawPrompt(Paglet& p) {
  Console& c = p.console;
  c.MoveCursor(25, 20);
  c.DosPrint(kListingHint);
  c.SetTextWindow();
  c.MoveCursor(1, 1);
  c.WriteLine(Text(kScreenColumns, ' '));
  c.MoveCursor(1, 1);
  Text prompt(kPromptText);
  c.DosPrint(prompt);  // appends its "$": the field starts after it
  c.MoveCursor(1, static_cast<int>(prompt.size()));
  c.SetColours(p.program.normalFg, p.program.normalBg);
  c.WriteLine(p.program.fileSpec);
}

}  // namespace

Step FileNamePrompt(Paglet& p) {
  Text& fileSpec = p.program.fileSpec;
  const Text shown = fileSpec;
  DrawPrompt(p);
  while (true) {
    // The field edits fileSpec in place: Enter at once leaves it as shown.
    const FieldResult edit = EditField(p.console, {.normalShape = p.program.cursorShape,
                                                   .row = 1,
                                                   .columnBase = 33,
                                                   .width = 40,
                                                   .field = fileSpec,
                                                   .echo = true,
                                                   .homeAndEnd = true});
    p.program.exitCode = edit.escaped ? 1 : 0;
    fileSpec = edit.field;
    Text entry = edit.text;

    if (entry == "?") {
      // The directory listing is not there yet: refuse and ask again.
      fileSpec = shown;
      p.console.Beep();
      DrawPrompt(p);
      continue;
    }

    p.trap.errorCount = 0;
    if (p.program.exitCode != 0) {
      p.console.SetTextWindow();
      p.console.ClearTextWindow();
      p.exitStatus = 0;
      return Step::End;
    }

    if (entry.empty()) {
      entry = Trim(fileSpec);
      if (entry.empty()) continue;
    }
    fileSpec = UpperCaseAz(entry);
    p.console.MoveCursor(1, 1);
    p.console.WriteLine(Text(kScreenColumns, ' '));
    return Step::TakeFileSpec;
  }
}

Step TakeFileSpec(Paglet& p) {
  ViewerSettings& settings = p.settings;
  Text& fileSpec = p.program.fileSpec;

  if (!fileSpec.empty() && fileSpec.front() == '-') {
    const std::size_t blank = fileSpec.find(' ');
    if (blank == Text::npos) {
      settings.optionLetters = UpperCaseAz(fileSpec);
      fileSpec.clear();
    } else {
      settings.optionLetters = UpperCaseAz(std::string_view(fileSpec).substr(0, blank + 1));
      fileSpec.erase(0, blank + 1);
    }
    settings.optionLetters = Text(Trim(settings.optionLetters));
  }
  ApplyOptions(p);
  fileSpec = Text(TrimLeading(fileSpec));

  // The editor command: a "/" with something after it. A "/" at the very end
  // stays part of the name.
  const std::size_t slash = fileSpec.find('/');
  if (slash != Text::npos && slash + 1 < fileSpec.size()) {
    settings.editorPath = fileSpec.substr(slash + 1);
    fileSpec.erase(slash);
    if (fileSpec.empty()) return Step::NewFileReset;
  }

  p.program.dirPart.clear();
  const std::size_t last = fileSpec.find_last_of("\\:");
  if (last != Text::npos) {
    p.program.dirPart = Text(Trim(std::string_view(fileSpec).substr(0, last + 1)));
  }

  fileSpec = Text(TrimTrailing(fileSpec));
  if (!fileSpec.empty() && fileSpec.back() == '\\') fileSpec += "*.*";

  if (fileSpec.find_first_of("?*") == Text::npos) return Step::OpenViewedFile;
  return Step::PickFirst;
}

}  // namespace paglet
