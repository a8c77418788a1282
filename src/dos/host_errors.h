#pragma once
// The one place where the host's refusals (errno values) become DOS failure
// codes.

#include "pc/failure.h"

namespace paglet {

enum class HostOperation {
  File,     // opening, reading, writing, closing, deleting a file
  Device,   // a printer target: its file or its command
  Rename,   // DOS's rename refusals
  Process,  // starting the command processor
};

Failure FailureFromHostError(int hostError, HostOperation operation);

}  // namespace paglet
