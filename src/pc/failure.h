#pragma once
// Failure codes. A file, device or text operation that fails says so in what
// it returns; the step that asked decides whether to hand the failure to the
// error trap, which either returns (the operation is abandoned and the step
// goes on as if it had completed) or throws to move the program elsewhere.

#include <functional>
#include <optional>

namespace paglet {

// Each value is its DOS failure code, the number the reports show.
enum class Failure : int {
  IllegalArgument = 5,
  Overflow = 6,
  OutOfMemory = 7,
  IndexOutOfRange = 9,
  DeviceTimeout = 24,
  DeviceFault = 25,
  OutOfPaper = 27,
  BadFileNumber = 52,
  FileNotFound = 53,
  BadFileMode = 54,
  FileAlreadyOpen = 55,
  DeviceIoError = 57,
  FileAlreadyExists = 58,
  DiskFull = 61,
  InputPastEnd = 62,
  BadFileName = 64,
  TooManyFiles = 67,
  DeviceUnavailable = 68,
  PermissionDenied = 70,
  DiskNotReady = 71,
  DiskMediaError = 72,
  RenameAcrossDisks = 74,
  PathAccessError = 75,
  PathNotFound = 76,
};

constexpr int CodeOf(Failure failure) { return static_cast<int>(failure); }

// What an operation that can fail gives back: its value, or a failure and
// the neutral value beside it. The caller decides what to go on with.
template <typename T>
struct [[nodiscard]] Outcome {
  T value{};
  std::optional<Failure> failure;
};

// Where the services that cannot return a failure to a step (the console's
// text operations, the command processor) raise it.
using FailureHandler = std::function<void(Failure)>;

}  // namespace paglet
