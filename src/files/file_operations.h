#pragma once
// The file-operations dialog: its state for one opening, and the operations
// it runs, each in a file of its own.

#include <array>
#include <string_view>

#include "core/paglet.h"

namespace paglet {

// What the dialog does after an operation: asks again, shows the viewed
// file again, or goes to the file-name prompt (the file is gone, or the
// listing was left without a page shown).
enum class AfterOperation { Menu, Leave, LeaveToPrompt };

struct DialogState {
  explicit DialogState(TrapState& trap) : trapFrame(trap, TrapMode::FileOperations) {}
  // The dialog's trap stands while the dialog is open, however it ends.
  TrapFrame trapFrame;
  Text savedTop;     // The characters of row 1 when the dialog opened.
  Text savedStatus;  // The characters of row 25 then, kept up to date by a rename.
  // The version lines have been shown in this opening of the dialog.
  bool versionShown = false;
  bool pageMayHaveChanged = false;  // A shell ran: the page is not shown over its old text.
};

// Puts the saved rows back on rows 1 and 25 and dims the page under them.
void DimPage(Paglet& p, const DialogState& dialog);

AfterOperation CopyViewedFile(Paglet& p, DialogState& dialog);
AfterOperation DeleteViewedFile(Paglet& p, DialogState& dialog);
AfterOperation RenameViewedFile(Paglet& p, DialogState& dialog);
AfterOperation RunCommandShell(Paglet& p, DialogState& dialog);

}  // namespace paglet
