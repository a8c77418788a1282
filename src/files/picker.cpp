#include "files/picker.h"

#include <optional>
#include <string_view>
#include <utility>

#include "console/line_editor.h"
#include "dos/dos_names.h"

namespace paglet {

namespace {

constexpr std::string_view kQuestion = "This file?:  ";
constexpr std::string_view kNoFiles = "No files found.";
constexpr std::size_t kNameCells = 12;

// Asks for one keystroke in a width-1 field showing "Y"; it gives nothing
// after Escape.
std::optional<Text> AskOneKey(Paglet& p, int columnBase, int row) {
  FieldResult answer = EditField(p.console, {.normalShape = p.program.cursorShape,
                                             .row = row,
                                             .columnBase = columnBase,
                                             .field = "Y",
                                             .echo = true});
  if (answer.escaped) return std::nullopt;
  return std::move(answer.text);
}

Step NoFilesFound(Paglet& p) {
  Console& c = p.console;
  c.MoveCursor(12, 1);
  c.WriteText(Text(kScreenColumns, ' '));
  c.WriteText(Text(14, ' '));  // It moves on to the next 14-column zone.
  c.DosPrint(kNoFiles);
  if (!AskOneKey(p, 1, 14)) p.program.fileSpec.clear();
  return Step::NewFileReset;
}

bool TakeFound(Paglet& p, bool found) {
  p.picker.candidateName = found ? FoundName(p.picker.findBuffer) : Text{};
  return found;
}

// Takes the next of the names given as the candidate, as a search takes its
// next match.
bool NextName(PickerState& picker) {
  const bool more = picker.nextName < picker.nameList.size();
  picker.candidateName = more ? picker.nameList[picker.nextName++] : Text{};
  return more;
}

bool NextMatch(Paglet& p) {
  if (p.picker.walkingNames) return NextName(p.picker);
  // Another search (the directory listing's) may have taken the transfer
  // area while the accepted file was viewed: ours still holds our place.
  p.dos.SetTransferArea(p.picker.findBuffer);
  return TakeFound(p, p.dos.FindNextFile());
}

// Puts a given name in fileSpec and its folder in dirPart, as TakeFileSpec
// would leave them.
void TakeCandidate(Paglet& p) {
  const Text& name = p.picker.candidateName;
  p.program.fileSpec = name;
  p.program.dirPart = name.substr(0, FolderPartLength(name));
}

// Offers the candidate and each further match until one is taken or the
// user leaves.
Step OfferMatches(Paglet& p) {
  PickerState& picker = p.picker;
  if (picker.candidateName.empty()) return NoFilesFound(p);

  Console& c = p.console;
  while (true) {
    // A given name stands in fileSpec as a pattern does, so that the prompt
    // offers it again after Escape or the last one.
    if (picker.walkingNames) TakeCandidate(p);
    c.SetCursorPos(BiosPos{0, 3});
    c.ShortPause();
    // Padded to the full width so that no longer earlier name shows through.
    // A name given with its folder shows without it, as a match does.
    Text shown = picker.candidateName.substr(FolderPartLength(picker.candidateName), kNameCells);
    shown.resize(kNameCells, ' ');
    c.DosPrint(shown);
    c.ShortPause();

    c.SetTextWindow();
    c.SetCursorPos(BiosPos{0, 1});
    c.DosPrint(kQuestion);
    c.SetColours(7, 0);
    c.MoveCursor(2, 13);
    c.WriteLine("Y");
    const std::optional<Text> answer = AskOneKey(p, 12, 2);
    c.SetTextWindow(2, 24);

    if (!answer) return Step::NewFileReset;
    if (*answer != "N" && *answer != "n") break;
    if (!NextMatch(p)) return Step::NewFileReset;
  }
  if (picker.walkingNames) return Step::OpenViewedFile;
  p.program.fileSpec = picker.candidateName;
  return Step::OpenViewedFile;
}

}  // namespace

Step PickFirst(Paglet& p) {
  PickerState& picker = p.picker;
  picker.walkingNames = std::exchange(picker.namesPending, false);
  if (picker.walkingNames) {
    picker.nextName = 0;
    NextName(picker);
    return OfferMatches(p);
  }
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
  if (!p.picker.walkingNames) p.program.dirPart = p.picker.savedDirPart;
  if (!NextMatch(p)) return Step::NewFileReset;
  return OfferMatches(p);
}

}  // namespace paglet
