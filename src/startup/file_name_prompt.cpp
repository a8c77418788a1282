#include "startup/file_name_prompt.h"

#include <optional>
#include <string_view>

#include "console/line_editor.h"
#include "dos/host_paths.h"
#include "pc/cp437.h"
#include "startup/start_up.h"

namespace paglet {

namespace {

constexpr std::string_view kPromptText = "Enter pathname of file to print: ";
constexpr std::string_view kListingHint = "Enter \"?\" to display a directory listing.";

// The field shows 40 columns of up to 127 characters, as many as a DOS
// command line holds.
constexpr int kFieldColumns = 40;
constexpr int kFieldLength = 127;

// Puts the file part of an entry, after its option block, into DOS form when
// it is a host path ("/home/me/notes.txt", "../notes.txt", "docs/"), by the
// rule the command line's names are taken by, so that its "/" starts no
// editor command. Anything else stays as typed.
Text HostPathInDosForm(std::string_view entry) {
  std::size_t start = 0;
  if (entry.starts_with('-')) {
    start = entry.find(' ');
    if (start == std::string_view::npos) return Text(entry);
  }
  start = entry.find_first_not_of(' ', start);
  if (start == std::string_view::npos) return Text(entry);
  const std::string_view name = TrimTrailing(entry.substr(start));
  HostPathRule rule;
  const std::optional<Text> dos = rule.DosForm(Cp437ToUtf8(name));
  return dos ? Text(entry.substr(0, start)) + *dos : Text(entry);
}

void DrawPrompt(Paglet& p) {
  Console& c = p.console;
  c.MoveCursor(25, 20);
  c.DosPrint(kListingHint);
  c.SetTextWindow();
  c.MoveCursor(1, 1);
  c.WriteLine(Text(kScreenColumns, ' '));
  c.MoveCursor(1, 1);
  Text prompt(kPromptText);
  c.DosPrint(prompt);  // The "$" it appends makes the size the column after the text.
  c.MoveCursor(1, static_cast<int>(prompt.size()));
  c.SetColours(p.program.normalFg, p.program.normalBg);
  c.WriteLine(std::string_view(p.program.fileSpec).substr(0, kFieldColumns));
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
                                                   .width = kFieldColumns,
                                                   .length = kFieldLength,
                                                   .field = fileSpec,
                                                   .echo = true,
                                                   .homeAndEnd = true});
    fileSpec = edit.field;
    Text entry = edit.text;

    if (entry == "?") {
      // The field took the "?" into fileSpec: the listing starts from the
      // name that was offered.
      fileSpec = shown;
      return Step::DirectoryListing;
    }

    p.trap.errorCount = 0;
    if (edit.escaped) {
      p.console.SetTextWindow();
      p.console.ClearTextWindow();
      return Step::End;
    }

    if (entry.empty()) {
      entry = Trim(fileSpec);
      if (entry.empty()) continue;
    }
    fileSpec = UpperCaseAz(HostPathInDosForm(entry));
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

  // The editor command is a "/" with something after it. A "/" at the very
  // end stays part of the name.
  const std::size_t slash = fileSpec.find('/');
  if (slash != Text::npos && slash + 1 < fileSpec.size()) {
    settings.editorPath = fileSpec.substr(slash + 1);
    fileSpec.erase(slash);
    if (fileSpec.empty()) return p.picker.namesPending ? Step::PickFirst : Step::NewFileReset;
  }

  p.program.dirPart.clear();
  const std::size_t last = fileSpec.find_last_of("\\:");
  if (last != Text::npos) {
    p.program.dirPart = Text(Trim(std::string_view(fileSpec).substr(0, last + 1)));
  }

  fileSpec = Text(TrimTrailing(fileSpec));
  if (!fileSpec.empty() && fileSpec.back() == '\\') fileSpec += "*.*";

  if (fileSpec.empty() && p.picker.namesPending) return Step::PickFirst;
  if (fileSpec.find_first_of("?*") == Text::npos) return Step::OpenViewedFile;
  return Step::PickFirst;
}

}  // namespace paglet
