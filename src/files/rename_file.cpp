// Rename (R) gives the viewed file a new name in its own folder; a name that
// is taken is never replaced.

#include <string_view>

#include "files/dialog_box.h"
#include "files/file_operations.h"
#include "pc/cp437.h"
#include "pc/failure.h"

namespace paglet {
namespace {

constexpr std::string_view kNewFileName = "New file name: ";
constexpr std::string_view kSameName = "Same file name.";
constexpr std::string_view kAcrossDrives = "Can't rename across drives.";
constexpr std::string_view kNoWildcards = "No wildcards allowed!";
constexpr std::string_view kAlreadyExists = "That file already exists.";
constexpr std::size_t kNameField = 12;
constexpr int kNameFieldColumn = 47;  // The status line's file field starts here.

// A bare new name stays in the file's folder: the host would otherwise move
// the file into the current directory.
Text InFolderOf(std::string_view fileSpec, std::string_view name) {
  if (name.find('\\') != std::string_view::npos) return Text(name);
  const std::size_t last = fileSpec.find_last_of("\\:");
  if (last == std::string_view::npos) return Text(name);
  return Text(fileSpec.substr(0, last + 1)) + Text(name);
}

// The refusal of a new name, or nothing when it may be tried.
std::string_view Refusal(std::string_view answer, std::string_view newName,
                         std::string_view fileSpec) {
  if (newName == fileSpec) return kSameName;
  if (answer.find(':') != std::string_view::npos) return kAcrossDrives;
  if (answer.find_first_of("*?") != std::string_view::npos) return kNoWildcards;
  return {};
}

void Refuse(Paglet& p, int row, std::string_view message) {
  p.console.Beep();
  WriteCentred(p, row, message, 14);
  PressAnyKeyToContinue(p);
}

}  // namespace

AfterOperation RenameViewedFile(Paglet& p, DialogState& dialog) {
  if (RefusedAsNotOnDisk(p)) return AfterOperation::Menu;
  Console& con = p.console;
  Text& fileSpec = p.program.fileSpec;
  while (true) {
    DrawDialogBox(p);
    int row = 14;
    con.PutTextAttr(24, row, kNewFileName, 7);
    con.SetColours(7, 0);
    Text answer;
    while (answer.empty()) {
      con.MoveCursor(14, 41);
      // The field starts empty, so that no key takes over a name that was
      // never typed.
      const std::optional<Text> typed = AskField(p, {.row = 14, .columnBase = 40, .width = 12});
      if (!typed) return AfterOperation::Menu;
      answer = UpperCaseAz(*typed);
    }
    const Text newName = InFolderOf(fileSpec, answer);
    if (const std::string_view refusal = Refusal(answer, newName, fileSpec); !refusal.empty()) {
      Refuse(p, 16, refusal);
      continue;
    }

    p.Check(p.files.Rename(fileSpec, newName));
    if (dialog.trapFrame.Take() == Failure::FileAlreadyExists) {
      DrawDialogBox(p);
      Refuse(p, 12, kAlreadyExists);
      continue;
    }
    fileSpec = newName;
    p.view.baseName = answer;
    const Text field = Padded(answer, kNameField);
    con.SetColours(0, 7);
    con.MoveCursor(25, kNameFieldColumn);
    con.WriteLine(field);
    // Leaving puts the saved status row back: it carries the new name too.
    dialog.savedStatus.replace(kNameFieldColumn - 1, kNameField, field);
    return AfterOperation::Leave;
  }
}

}  // namespace paglet
