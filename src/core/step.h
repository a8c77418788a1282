#pragma once
// The named steps of the program. Each step is a function that does its work
// and returns the step that runs next; one loop runs them (RunPaglet).

namespace paglet {

enum class Step {
  NewFileReset,
  FileNamePrompt,
  TakeFileSpec,
  OpenViewedFile,          // the frame entry
  OpenViewedFileAtOpen,    // the open entry: help and back
  OpenViewedFileAtStatus,  // the status entry: after the editor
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
  End,
};

// Thrown by the error trap to continue the program at another step; the step
// loop catches it.
struct Resume {
  Step step = Step::NewFileReset;
};

}  // namespace paglet
