#include "files/picker.h"

#include <string_view>

#include "console/line_editor.h"

namespace paglet {

namespace {

constexpr std::string_view kQuestion = "This file?:  ";
constexpr std::string_view kNoFiles = "No files found.";
constexpr std::size_t kNameCells = 12;

// One keystroke in a width-1 field showing "Y"; returns it, with the escaped
// flag in exitCode.
Text AskOneKey(Paglet& p, int columnBase, int row) {
  const FieldResult answer = EditField(p.console, {.normalShape = p.program.cursorShape,
                                                   .row = row,
                                                   .columnBase = columnBase,
                                                   .field = "Y",
                                                   .echo = true});
  p.program.exitCode = answer.escaped ? 1 : 0;
  return answer.text;
}

Step NoFilesFound(Paglet& p) {
  Console& c = p.console;
  c.MoveCursor(12, 1);
  c.WriteText(Text(kScreenColumns, ' '));
  c.WriteText(Text(14, ' '));  // on to the next 14-column zone
  c.DosPrint(kNoFiles);
  AskOneKey(p, 1, 14);
  if (p.program.exitCode != 0) p.program.fileSpec.clear();
  return Step::NewFileReset;
}

void TakeFound(Paglet& p, bool found) {
  p.trap.probeResult = found ? 1 : 0;
  p.picker.candidateName = found ? FoundName(p.picker.findBuffer) : Text{};
}

bool NextMatch(Paglet& p) {
  // Another search (the directory listing's) may have taken the transfer
  // area while the accepted file was viewed: ours still holds our place.
  p.dos.SetTransferArea(p.picker.findBuffer);
  TakeFound(p, p.dos.FindNextFile());
  return p.trap.probeResult == 1;
}

// Offers the candidate and each further match until one is taken or the
// user leaves.
Step OfferMatches(Paglet& p) {
  PickerState& picker = p.picker;
  if (picker.candidateName.empty()) return NoFilesFound(p);

  Console& c = p.console;
  while (true) {
    c.SetCursorPos(BiosPos{0, 3});
    c.ShortPause();
    // Padded to the full width so that no longer earlier name shows through.
    Text shown = picker.candidateName.substr(0, kNameCells);
    shown.resize(kNameCells, ' ');
    c.DosPrint(shown);
    c.ShortPause();

    c.SetTextWindow();
    c.SetCursorPos(BiosPos{0, 1});
    c.DosPrint(kQuestion);
    c.SetColours(7, 0);
    c.MoveCursor(2, 13);
    c.WriteLine("Y");
    const Text answer = AskOneKey(p, 12, 2);
    c.SetTextWindow(2, 24);

    if (p.program.exitCode != 0) return Step::NewFileReset;
    if (answer != "N" && answer != "n") break;
    if (!NextMatch(p)) return Step::NewFileReset;
  }
  p.program.fileSpec = picker.candidateName;
  return Step::OpenViewedFile;
}

}  // namespace

Step PickFirst(Paglet& p) {
  PickerState& picker = p.picker;
  picker.savedPattern = p.program.fileSpec;
  picker.savedDirPart = p.program.dirPart;
  picker.findBuffer = FindBuffer{};
  p.dos.SetTransferArea(picker.findBuffer);
  TakeFound(p, p.dos.FindFirstFile(p.program.fileSpec));
  return OfferMatches(p);
}

Step PickNext(Paglet& p) {
  // A file opened by name since then has a folder of its own: the pattern's
  // matches, and the pattern offered again at the prompt, belong in the
  // pattern's folder.
  p.program.dirPart = p.picker.savedDirPart;
  if (!NextMatch(p)) return Step::NewFileReset;
  return OfferMatches(p);
}

}  // namespace paglet
