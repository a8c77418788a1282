/*
 * Translates a host errno value into a DOS failure, depending on what was being done when the host
 * refused. FailureFromHostError searches a fixed table for the errno, and Pick then takes the
 * column for the operation. An errno without a row goes through the same Pick with a fallback row,
 * so every call yields a failure code.
 */
#include "dos/host_errors.h"

#include <cerrno>

#include "pc/failure.h"

namespace paglet {
namespace {

// The table fills these fields by position, in the order errno, file, device, rename, process.
// Most neighbours share the type Failure, so reordering them would still compile and silently
// change the codes. The columns matter: ENOSPC is DiskFull for a file or a device, IllegalArgument
// for a rename and PathAccessError for a process.
struct HostErrorRow {
  // No errno value is zero, so the fallback row can use 0 without standing for a real error.
  int hostError = 0;
  // These defaults equal the fallback row's values. The table rows spell out all five fields, so a
  // default would show only in a row that is left short.
  Failure file = Failure::PathAccessError;
  Failure device = Failure::DeviceIoError;
  Failure rename = Failure::IllegalArgument;
  Failure process = Failure::PathAccessError;
};

// A permission refusal stays 70 for rename too: DOS's "access denied" for an
// existing target is found before the host is asked (58).
constexpr HostErrorRow kHostErrors[] = {
    {ENOENT, Failure::FileNotFound, Failure::DeviceUnavailable, Failure::FileNotFound,
     Failure::PathAccessError},
    {ENOTDIR, Failure::PathNotFound, Failure::DeviceUnavailable, Failure::PathNotFound,
     Failure::PathAccessError},
    {ELOOP, Failure::PathNotFound, Failure::DeviceUnavailable, Failure::PathNotFound,
     Failure::PathAccessError},
    {EACCES, Failure::PermissionDenied, Failure::PermissionDenied, Failure::PermissionDenied,
     Failure::PermissionDenied},
    {EPERM, Failure::PermissionDenied, Failure::PermissionDenied, Failure::PermissionDenied,
     Failure::PermissionDenied},
    {EROFS, Failure::PermissionDenied, Failure::PermissionDenied, Failure::PermissionDenied,
     Failure::PermissionDenied},
    {EISDIR, Failure::PathAccessError, Failure::DeviceUnavailable, Failure::PathAccessError,
     Failure::PathAccessError},
    {ENXIO, Failure::PathAccessError, Failure::DeviceUnavailable, Failure::IllegalArgument,
     Failure::PathAccessError},
    {ENODEV, Failure::PathAccessError, Failure::DeviceUnavailable, Failure::IllegalArgument,
     Failure::PathAccessError},
    {EBUSY, Failure::PathAccessError, Failure::DeviceUnavailable, Failure::IllegalArgument,
     Failure::PathAccessError},
    {ETXTBSY, Failure::PathAccessError, Failure::DeviceUnavailable, Failure::IllegalArgument,
     Failure::PathAccessError},
    {EEXIST, Failure::FileAlreadyExists, Failure::DeviceUnavailable, Failure::FileAlreadyExists,
     Failure::PathAccessError},
    {ENOTEMPTY, Failure::FileAlreadyExists, Failure::DeviceUnavailable, Failure::FileAlreadyExists,
     Failure::PathAccessError},
    {EXDEV, Failure::RenameAcrossDisks, Failure::DeviceUnavailable, Failure::RenameAcrossDisks,
     Failure::PathAccessError},
    {ENAMETOOLONG, Failure::BadFileName, Failure::DeviceUnavailable, Failure::BadFileName,
     Failure::BadFileName},
    {EILSEQ, Failure::BadFileName, Failure::DeviceUnavailable, Failure::BadFileName,
     Failure::BadFileName},
    {ENOSPC, Failure::DiskFull, Failure::DiskFull, Failure::IllegalArgument,
     Failure::PathAccessError},
    {EDQUOT, Failure::DiskFull, Failure::DiskFull, Failure::IllegalArgument,
     Failure::PathAccessError},
    {EFBIG, Failure::DiskFull, Failure::DiskFull, Failure::IllegalArgument,
     Failure::PathAccessError},
    {EMFILE, Failure::TooManyFiles, Failure::TooManyFiles, Failure::TooManyFiles,
     Failure::TooManyFiles},
    {ENFILE, Failure::TooManyFiles, Failure::TooManyFiles, Failure::TooManyFiles,
     Failure::TooManyFiles},
    {ENOMEM, Failure::OutOfMemory, Failure::OutOfMemory, Failure::OutOfMemory,
     Failure::OutOfMemory},
    {EAGAIN, Failure::PathAccessError, Failure::DeviceTimeout, Failure::IllegalArgument,
     Failure::OutOfMemory},
    {ETIMEDOUT, Failure::DiskNotReady, Failure::DeviceTimeout, Failure::IllegalArgument,
     Failure::PathAccessError},
    {EIO, Failure::DiskMediaError, Failure::DeviceIoError, Failure::IllegalArgument,
     Failure::PathAccessError},
    {EPIPE, Failure::DeviceIoError, Failure::DeviceIoError, Failure::IllegalArgument,
     Failure::PathAccessError},
};

// This row stands for every host error the table does not name.
constexpr HostErrorRow kOtherError = {0, Failure::PathAccessError, Failure::DeviceIoError,
                                      Failure::IllegalArgument, Failure::PathAccessError};

// EAGAIN shows why the operation is needed: it gives DeviceTimeout for a printer target but
// OutOfMemory when a process is started.
Failure Pick(const HostErrorRow& row, HostOperation operation) {
  switch (operation) {
    case HostOperation::File: return row.file;
    case HostOperation::Device: return row.device;
    case HostOperation::Rename: return row.rename;
    case HostOperation::Process: return row.process;
  }
  // The switch covers every named operation. This return gives a value outside the enumeration the
  // file column.
  return row.file;
}

}  // namespace

// The caller has to pass errno as the failed call left it, before another library call can change
// it.
Failure FailureFromHostError(int hostError, HostOperation operation) {
  // The first matching row wins, so a second row for the same errno would have no effect.
  for (const HostErrorRow& row : kHostErrors) {
    if (row.hostError == hostError) return Pick(row, operation);
  }
  return Pick(kOtherError, operation);
}

}  // namespace paglet
