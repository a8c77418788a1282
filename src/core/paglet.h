#pragma once
// All program state, once for the whole run. A test makes a fresh one.

#include <string>
#include <vector>

#include "console/console.h"
#include "core/page_starts.h"
#include "core/settings.h"
#include "core/step.h"
#include "core/trap_frame.h"
#include "core/view_state.h"
#include "dos/dos.h"
#include "fileio/channels.h"
#include "pc/pc.h"

namespace paglet {

struct SearchState {
  Text searchText;  // up to 58 characters; kept between files
  int caseSensitive = 0;
};

struct PickerState {
  Text savedPattern;
  Text savedDirPart;  // the pattern's own folder, for its later matches
  Text candidateName;
  FindBuffer findBuffer;  // survives the viewing of an accepted file
  // The names given on the command line, walked as a pattern's matches are;
  // pending until start-up begins the walk.
  std::vector<Text> nameList;
  std::size_t nextName = 0;
  bool namesPending = false;
  bool walkingNames = false;
};

struct Paglet;
// Handles a raised failure code: returns to let the failing operation's
// caller go on, or throws Resume. The program binds the error trap here.
using TrapHandler = void (*)(Paglet& p, int code);

struct Paglet {
  Paglet(Pc& machine, HostSettings host, Text commandTail, TrapHandler handler);
  Paglet(const Paglet&) = delete;
  Paglet& operator=(const Paglet&) = delete;

  // Raises a failure code: the trap handler runs.
  void Raise(int code) { trapHandler(*this, code); }

  TrapHandler trapHandler;
  Pc& pc;
  Console console;
  Dos dos;
  Channels files;
  ViewerSettings settings;
  ProgramState program;
  ViewState view;
  PageStarts pages;
  SearchState search;
  PickerState picker;
  TrapState trap;
  Text commandTail;
  int exitStatus = 0;  // of the whole program: 0 left at the prompt, 1 ended by the trap
};

}  // namespace paglet
