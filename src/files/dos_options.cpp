/*
 * Runs a one-key menu in a box over the dimmed page, then brings back the screen and the viewed
 * file. FileOperations closes the files and blanks the key line; DosOptions saves rows 1 and 25,
 * dims the page and draws the menu until an operation returns something other than Menu or the
 * user escapes. The operations share one DialogState, through which a shell keeps Leave from
 * showing the old page text. Unless the prompt comes next, FileOperations opens the file again at
 * the page it was on.
 */
#include "files/dos_options.h"

#include <array>
#include <string_view>

#include "files/dialog_box.h"
#include "files/directory_listing.h"
#include "files/file_operations.h"
#include "files/version.h"
#include "pc/cp437.h"
#include "scan/open_document.h"

namespace paglet {
namespace {

constexpr std::string_view kTitle = " Dos Options ";
constexpr std::string_view kChoicePrompt = "(C/D/L/R/S/V):";
constexpr int kTitleRow = 10;
constexpr int kFirstCaptionRow = 12;
constexpr int kCaptionBase = 32;
constexpr int kChoiceRow = 19;
constexpr int kPageTextColour = 5;

bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }

Text ReadRow(const Console& con, int row) {
  Text text;
  for (int column = 1; column <= kScreenColumns; ++column)
    text += static_cast<char>(con.ReadScreenChar(row, column));
  return text;
}

AfterOperation ShowVersionInBox(Paglet& p, DialogState& dialog) {
  DrawDialogBox(p);
  ShowVersion(p, dialog.versionShown);
  PressAnyKeyToContinue(p);
  return AfterOperation::Menu;
}

// The listing's text goes to scratch, so the viewed file's name stays as it was. A finished
// listing leads back to the page; Escape or no match leads to the file-name prompt.
AfterOperation ListFromDialog(Paglet& p, DialogState&) {
  DrawDialogBox(p);
  Text scratch;
  switch (ListDirectory(p, {.selectionAllowed = false, .perCharacter = false}, scratch)) {
    case ListingStatus::Listed:
    case ListingStatus::Picked: return AfterOperation::Leave;
    case ListingStatus::Escaped:
    case ListingStatus::NothingMatched: break;
  }
  return AfterOperation::LeaveToPrompt;
}

// DrawMenu takes the key from the caption's capital, so a caption needs exactly one: with two the
// last would win, with none the key would stay zero. kChoicePrompt spells the keys out separately
// and has to agree.
struct MenuEntry {
  std::string_view caption;
  AfterOperation (*run)(Paglet&, DialogState&) = nullptr;
};

// The entries of the menu, in their order; each one's capital is its key.
constexpr std::array<MenuEntry, 6> kDosMenuCaptions = {{
    {"Copy this file", CopyViewedFile},
    {"Delete this file", DeleteViewedFile},
    {"directory Listing", ListFromDialog},
    {"Rename this file", RenameViewedFile},
    {"Shell to dos", RunCommandShell},
    {"program Version", ShowVersionInBox},
}};

using MenuKeys = std::array<char, kDosMenuCaptions.size()>;

MenuKeys DrawMenu(Paglet& p) {
  Console& con = p.console;
  const DialogColours colours = ColoursOf(p);
  DrawDialogBox(p);
  WriteCentred(p, kTitleRow, kTitle, kReverseVideo);
  MenuKeys keys{};
  for (std::size_t i = 0; i < kDosMenuCaptions.size(); ++i) {
    const std::string_view caption = kDosMenuCaptions[i].caption;
    for (std::size_t at = 0; at < caption.size(); ++at) {
      const char c = caption[at];
      con.MoveCursor(kFirstCaptionRow + static_cast<int>(i),
                     kCaptionBase + 1 + static_cast<int>(at));
      if (IsCapital(c)) keys[i] = c;
      con.PutCharAttr(static_cast<std::uint8_t>(c), IsCapital(c) ? colours.captionHot : 7);
    }
  }
  for (std::size_t at = 0; at < kChoicePrompt.size(); ++at) {
    const char c = kChoicePrompt[at];
    con.MoveCursor(kChoiceRow, kCaptionBase + 1 + static_cast<int>(at));
    if (IsCapital(c)) {
      con.PutCharAttr(static_cast<std::uint8_t>(c), colours.promptHot);
    } else {
      con.SetColours(colours.frame, 0);
      con.WriteLine(std::string_view(&c, 1));
    }
  }
  return keys;
}

void RestoreRows(Paglet& p, const DialogState& dialog) {
  Console& con = p.console;
  // What stood there before the dialog was heard then.
  const HearingScope putBack(con.pc(), Hearing::Never);
  con.SetColours(0, 7);
  con.MoveCursor(1, 1);
  con.WriteText(dialog.savedTop);
  con.MoveCursor(25, 1);
  con.WriteText(dialog.savedStatus);
}

// Writes the page under the dialog again, as it was shown, in the dimmed
// colour.
void DimLines(Paglet& p) {
  Console& con = p.console;
  // The same page, only dimmer: nothing new to hear.
  const HearingScope dimmed(con.pc(), Hearing::Never);
  con.SetColours(ColoursOf(p).dimmed, 0);
  // Row 2 is index 0 and row 24 is index 22, so pageLines must hold 23 lines.
  for (int row = 2; row <= 24; ++row) {
    con.MoveCursor(row, 1);
    con.WriteText(p.view.pageLines[static_cast<std::size_t>(row - 2)]);
  }
}

// Puts rows 1 and 25 back and, unless the prompt comes next, the page in its
// own colours, or a cleared window after a shell.
void Leave(Paglet& p, const DialogState& dialog, AfterOperation after) {
  Console& con = p.console;
  // Rows 1 and 25 lie outside the 2-24 window, so the window is reset for RestoreRows and narrowed
  // again after it.
  con.SetTextWindow();
  RestoreRows(p, dialog);
  con.MoveCursor(2, 1);
  con.SetTextWindow(2, 24);
  if (after == AfterOperation::LeaveToPrompt) return;
  con.SetColours(kPageTextColour, 0);
  if (dialog.pageMayHaveChanged) {
    con.ClearTextWindow();
  } else {
    for (int row = 2; row <= 24; ++row) {
      con.MoveCursor(row, 1);
      // Padding to the full width wipes what the box left to the right of a short line.
      con.WriteText(Padded(p.view.pageLines[static_cast<std::size_t>(row - 2)], kScreenColumns));
    }
  }
  con.MoveCursor(2, 1);
  con.SetCursorPos(BiosPos{0, 1});
}

// The window is not narrowed again here, so FileOperations sets rows 2-24 after each call.
void WriteKeyLine(Paglet& p, std::string_view text) {
  Console& con = p.console;
  con.SetTextWindow();
  con.MoveCursor(1, 2);
  con.SetColours(0, 7);
  con.WriteLine(text);
}

}  // namespace

// The box is not drawn here: the menu loop draws it on its next turn, and a caller with a message
// draws its own.
void DimPage(Paglet& p, const DialogState& dialog) {
  RestoreRows(p, dialog);
  DimLines(p);
}

AfterOperation DosOptions(Paglet& p) {
  Console& con = p.console;
  // Built before the page is dimmed and destroyed on return, so the dialog's trap covers Leave as
  // well.
  DialogState dialog(p.trap);
  dialog.savedTop = ReadRow(con, 1);
  dialog.savedStatus = ReadRow(con, 25);
  DimLines(p);

  AfterOperation after = AfterOperation::Menu;
  while (after == AfterOperation::Menu) {
    const MenuKeys keys = DrawMenu(p);
    const std::optional<Text> answer =
        AskField(p, {.row = kChoiceRow, .columnBase = 50, .width = 1});
    // Escape at the choice shows the file again.
    if (!answer) {
      after = AfterOperation::Leave;
      break;
    }
    const Text choice = UpperCaseAz(*answer);
    // keys.size() stands for no match; an empty or unknown answer leaves it so, and the menu is
    // drawn again. An l becomes L, finds index 2 and runs ListFromDialog.
    std::size_t operation = keys.size();
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (choice.size() == 1 && choice[0] == keys[i]) operation = i;
    }
    if (operation == keys.size()) continue;
    after = kDosMenuCaptions[operation].run(p, dialog);
  }
  Leave(p, dialog, after);
  return after;
}

Step FileOperations(Paglet& p) {
  // CopyViewedFile reads through the viewed file's channel and closes all files at its end, so the
  // file is closed here and opened anew below.
  p.Check(p.files.CloseAll());
  // The blanks go out before DosOptions saves row 1, so the saved row lacks the key line and it
  // has to be written again afterwards.
  WriteKeyLine(p, Text(p.program.keyLine.size(), ' '));
  p.console.SetTextWindow(2, 24);
  const AfterOperation after = DosOptions(p);
  WriteKeyLine(p, p.program.keyLine);
  p.console.SetColours(p.program.normalFg, p.program.normalBg);
  p.console.SetTextWindow(2, 24);
  if (after == AfterOperation::LeaveToPrompt) {
    p.program.versionShown = false;
    return Step::NewFileReset;
  }
  ViewState& v = p.view;
  p.Check(p.files.Open(p.program.fileSpec, kViewedFileChannel, OpenMode::Input));
  v.fileNumber = kViewedFileChannel;
  PositionAtPage(p, v.pageIndex);
  v.screenRow = 1;
  v.outColumn = 0;
  return Step::ReadStep;
}

}  // namespace paglet
