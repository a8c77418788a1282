#pragma once
// All program state lives here, once for the whole run. A test makes a
// fresh one.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "core/page_starts.h"
#include "core/settings.h"
#include "core/step.h"
#include "core/trap_frame.h"
#include "core/view_state.h"
#include "dos/dos.h"
#include "fileio/channels.h"
#include "pc/failure.h"
#include "pc/pc.h"

namespace paglet {

struct SearchState {
  Text searchText;  // It holds up to 58 characters and is kept between files.
  bool caseSensitive = false;
};

struct PickerState {
  Text savedPattern;
  Text savedDirPart;  // The pattern's own folder, for its later matches.
  Text candidateName;
  FindBuffer findBuffer;  // It survives the viewing of an accepted file.
  // The names given on the command line, walked as a pattern's matches are;
  // pending until start-up begins the walk.
  std::vector<Text> nameList;
  std::size_t nextName = 0;  // The index in nameList of the next name to take.
  bool namesPending = false;
  bool walkingNames = false;
};

struct Paglet;
// Handles a raised failure: returns to let the failing operation's caller
// go on, or throws Resume. The program binds the error trap here.
using TrapHandler = void (*)(Paglet& p, Failure failure);

struct Paglet {
  Paglet(Pc& machine, HostSettings host, Text commandTail, TrapHandler handler);
  Paglet(const Paglet&) = delete;
  Paglet& operator=(const Paglet&) = delete;

  void Raise(Failure failure) { trapHandler(*this, failure); }
  // Raises the failure, if there is one. When the trap returns, the failed
  // operation counts as done and the step goes on.
  void Check(std::optional<Failure> failure) {
    if (failure) Raise(*failure);
  }
  // Returns the operation's value; after a failure that the trap lets pass,
  // the step goes on with `goesOnWith`, the value it states at the call.
  template <typename T, typename U>
  T Check(Outcome<T> outcome, U&& goesOnWith) {
    if (!outcome.failure) return std::move(outcome.value);
    Raise(*outcome.failure);
    return T(std::forward<U>(goesOnWith));
  }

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
  // What the run ends with: 1 once the trap ends it, and while a run given
  // a name to view has shown no file; else 0.
  int exitStatus = 0;
};

}  // namespace paglet
