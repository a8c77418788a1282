#pragma once
// Failure codes. A failing file, device or text operation hands its code to
// the failure handler, which the error trap provides: it either returns (the
// operation is abandoned and its caller goes on as if it had completed) or
// throws to move the program elsewhere.

#include <functional>

namespace paglet {

using FailureHandler = std::function<void(int code)>;

namespace failure {
inline constexpr int kIllegalArgument = 5;
inline constexpr int kOverflow = 6;
inline constexpr int kOutOfMemory = 7;
inline constexpr int kIndexOutOfRange = 9;
inline constexpr int kDeviceTimeout = 24;
inline constexpr int kDeviceFault = 25;
inline constexpr int kOutOfPaper = 27;
inline constexpr int kBadFileNumber = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kBadFileMode = 54;
inline constexpr int kFileAlreadyOpen = 55;
inline constexpr int kDeviceIoError = 57;
inline constexpr int kFileAlreadyExists = 58;
inline constexpr int kDiskFull = 61;
inline constexpr int kInputPastEnd = 62;
inline constexpr int kBadFileName = 64;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kDeviceUnavailable = 68;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kDiskNotReady = 71;
inline constexpr int kDiskMediaError = 72;
inline constexpr int kRenameAcrossDisks = 74;
inline constexpr int kPathAccessError = 75;
inline constexpr int kPathNotFound = 76;
}  // namespace failure

}  // namespace paglet
