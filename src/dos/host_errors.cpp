#include "dos/host_errors.h"

#include <cerrno>

#include "pc/failure.h"

namespace paglet {
namespace {

struct HostErrorRow {
  int hostError = 0;
  int file = 0;
  int device = 0;
  int rename = 0;
  int process = 0;
};

using namespace failure;

// A permission refusal stays 70 for rename too: DOS's "access denied" for an
// existing target is found before the host is asked (58).
constexpr HostErrorRow kHostErrors[] = {
    {ENOENT, kFileNotFound, kDeviceUnavailable, kFileNotFound, kPathAccessError},
    {ENOTDIR, kPathNotFound, kDeviceUnavailable, kPathNotFound, kPathAccessError},
    {ELOOP, kPathNotFound, kDeviceUnavailable, kPathNotFound, kPathAccessError},
    {EACCES, kPermissionDenied, kPermissionDenied, kPermissionDenied, kPermissionDenied},
    {EPERM, kPermissionDenied, kPermissionDenied, kPermissionDenied, kPermissionDenied},
    {EROFS, kPermissionDenied, kPermissionDenied, kPermissionDenied, kPermissionDenied},
    {EISDIR, kPathAccessError, kDeviceUnavailable, kPathAccessError, kPathAccessError},
    {ENXIO, kPathAccessError, kDeviceUnavailable, kIllegalArgument, kPathAccessError},
    {ENODEV, kPathAccessError, kDeviceUnavailable, kIllegalArgument, kPathAccessError},
    {EBUSY, kPathAccessError, kDeviceUnavailable, kIllegalArgument, kPathAccessError},
    {ETXTBSY, kPathAccessError, kDeviceUnavailable, kIllegalArgument, kPathAccessError},
    {EEXIST, kFileAlreadyExists, kDeviceUnavailable, kFileAlreadyExists, kPathAccessError},
    {ENOTEMPTY, kFileAlreadyExists, kDeviceUnavailable, kFileAlreadyExists, kPathAccessError},
    {EXDEV, kRenameAcrossDisks, kDeviceUnavailable, kRenameAcrossDisks, kPathAccessError},
    {ENAMETOOLONG, kBadFileName, kDeviceUnavailable, kBadFileName, kBadFileName},
    {EILSEQ, kBadFileName, kDeviceUnavailable, kBadFileName, kBadFileName},
    {ENOSPC, kDiskFull, kDiskFull, kIllegalArgument, kPathAccessError},
    {EDQUOT, kDiskFull, kDiskFull, kIllegalArgument, kPathAccessError},
    {EFBIG, kDiskFull, kDiskFull, kIllegalArgument, kPathAccessError},
    {EMFILE, kTooManyFiles, kTooManyFiles, kTooManyFiles, kTooManyFiles},
    {ENFILE, kTooManyFiles, kTooManyFiles, kTooManyFiles, kTooManyFiles},
    {ENOMEM, kOutOfMemory, kOutOfMemory, kOutOfMemory, kOutOfMemory},
    {EAGAIN, kPathAccessError, kDeviceTimeout, kIllegalArgument, kOutOfMemory},
    {ETIMEDOUT, kDiskNotReady, kDeviceTimeout, kIllegalArgument, kPathAccessError},
    {EIO, kDiskMediaError, kDeviceIoError, kIllegalArgument, kPathAccessError},
    {EPIPE, kDeviceIoError, kDeviceIoError, kIllegalArgument, kPathAccessError},
};

// Whatever the table does not name.
constexpr HostErrorRow kOtherError = {0, kPathAccessError, kDeviceIoError, kIllegalArgument,
                                      kPathAccessError};

int Pick(const HostErrorRow& row, HostOperation operation) {
  switch (operation) {
    case HostOperation::File: return row.file;
    case HostOperation::Device: return row.device;
    case HostOperation::Rename: return row.rename;
    case HostOperation::Process: return row.process;
  }
  return row.file;
}

}  // namespace

int FailureFromHostError(int hostError, HostOperation operation) {
  for (const HostErrorRow& row : kHostErrors) {
    if (row.hostError == hostError) return Pick(row, operation);
  }
  return Pick(kOtherError, operation);
}

}  // namespace paglet
