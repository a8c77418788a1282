#pragma once
// The one place where the host's refusals (errno values) become DOS failure
// codes.

#include "pc/failure.h"

namespace paglet {

enum class HostOperation {
  File,     // A file is opened, read, written, closed or deleted.
  Device,   // A printer target is used: its file or its command.
  Rename,   // DOS refuses a rename.
  Process,  // The command processor is started.
};

Failure FailureFromHostError(int hostError, HostOperation operation);

}  // namespace paglet
