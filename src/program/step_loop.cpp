/*
 * Drives the program as a state machine: StartUp gives the first step, and each step run returns
 * the one to run next, until Step::End. A step can also be left by throwing Resume, whose step
 * then takes the place of a returned one, while InputClosed ends the whole run.
 */
#include "program/step_loop.h"

#include "files/directory_listing.h"
#include "files/dos_options.h"
#include "files/picker.h"
#include "startup/file_name_prompt.h"
#include "startup/start_up.h"
#include "viewer/command_wait.h"
#include "viewer/display_loop.h"
#include "viewer/navigation.h"
#include "viewer/open_viewed_file.h"

namespace paglet {

Step RunStep(Paglet& p, Step step) {
  switch (step) {
    case Step::NewFileReset: return NewFileReset(p);
    case Step::FileNamePrompt: return FileNamePrompt(p);
    case Step::TakeFileSpec: return TakeFileSpec(p);
    case Step::OpenViewedFile: return OpenViewedFile(p);
    case Step::OpenViewedFileAtOpen: return OpenViewedFileAtOpen(p);
    case Step::OpenViewedFileAtStatus: return OpenViewedFileAtStatus(p);
    case Step::ReadStep: return ReadStep(p);
    case Step::PieceStep: return PieceStep(p);
    case Step::PageEnd: return PageEnd(p);
    case Step::CommandWait: return CommandWait(p);
    case Step::NextPage: return NextPage(p);
    case Step::ContinueOrLeave: return ContinueOrLeave(p);
    case Step::LeaveHelp: return LeaveHelp(p);
    case Step::LeaveFile: return LeaveFile(p);
    case Step::PickFirst: return PickFirst(p);
    case Step::PickNext: return PickNext(p);
    case Step::DirectoryListing: return DirectoryListing(p);
    case Step::FileOperations: return FileOperations(p);
    case Step::End: return Step::End;
  }
  // A value that matches no case ends the run.
  return Step::End;
}

int RunPaglet(Paglet& p) {
  try {
    Step step = Step::End;
    // Start-up has its own handler, so a Resume thrown there still enters the loop below.
    try {
      step = StartUp(p);
    } catch (const Resume& resume) {
      step = resume.step;
    }
    while (step != Step::End) {
      // Caught inside the loop, a Resume unwinds one step only; one that carries Step::End stops
      // the loop.
      try {
        step = RunStep(p, step);
      } catch (const Resume& resume) {
        step = resume.step;
      }
    }
  } catch (const InputClosed&) {
    // The run is over: a failure to close has no one left to hear it.
    static_cast<void>(p.files.CloseAll());
  }
  // Input that could not be kept whole was not all shown.
  if (p.dos.KeptInputFailed()) return 1;
  // A closed input comes here too, keeping the status set so far.
  return p.exitStatus;
}

}  // namespace paglet
