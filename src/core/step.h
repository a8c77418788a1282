#pragma once
// The named steps of the program. Each step is a function that does its work
// and returns the step that runs next; one loop runs them (RunPaglet).

namespace paglet {

enum class Step {
  NewFileReset,
  FileNamePrompt,
  TakeFileSpec,
  OpenViewedFile,          // It draws the frame, then opens the file.
  OpenViewedFileAtOpen,    // It opens the file in the frame drawn: help and back.
  OpenViewedFileAtStatus,  // It shows the open file's length and status: after the editor.
  ReadStep,
  PieceStep,
  PageEnd,
  CommandWait,
  NextPage,
  ContinueOrLeave,
  LeaveHelp,
  LeaveFile,
  PickFirst,
  PickNext,
  DirectoryListing,  // "?" at the file-name prompt leads here.
  FileOperations,    // The O command's dialog runs here.
  End,
};

// Thrown by the error trap to continue the program at another step; the step
// loop catches it.
struct Resume {
  Step step = Step::NewFileReset;
};

}  // namespace paglet
