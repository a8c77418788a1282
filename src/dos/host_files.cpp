/*
 * Wraps the host's calls for opening, comparing, emptying and removing files, and turns their
 * refusals into DOS failures. The open functions return either an owned descriptor or a failure.
 * Files are opened without blocking, so a caller that finds one not ready can use WaitForHostFile
 * and then try again. Where possible, questions are put to an open descriptor rather than a path,
 * because a path can come to name another file.
 */
#include "dos/host_files.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>

#include "dos/host_errors.h"

namespace paglet {
namespace {

// With a umask of 022, a new file gets mode 0644.
constexpr mode_t kNewFileMode = 0666;  // The user's umask takes its bits off.
// O_NONBLOCK keeps the opening of a FIFO from waiting for its other end, and O_CLOEXEC keeps the
// descriptor out of programs that are started.
constexpr int kOpenFlags = O_NOCTTY | O_CLOEXEC | O_NONBLOCK;

HostOpened Refused(Failure failure) { return {UniqueFd(), failure}; }
// errno is read here, so no other call may come between the failed call and this one.
HostOpened Opened(int fd, HostOperation operation) {
  if (fd < 0) return Refused(FailureFromHostError(errno, operation));
  return {UniqueFd(fd), std::nullopt};
}

bool OwnedByUs(int fd) {
  struct stat info {};
  return fstat(fd, &info) == 0 && info.st_uid == geteuid();
}

}  // namespace

HostFileType TypeOf(int fd) {
  struct stat info {};
  if (fstat(fd, &info) != 0) return HostFileType::Other;
  if (S_ISREG(info.st_mode)) return HostFileType::Regular;
  if (S_ISFIFO(info.st_mode)) return HostFileType::Fifo;
  return HostFileType::Other;
}

HostOpened OpenToRead(const std::string& path) {
  return Opened(open(path.c_str(), O_RDONLY | kOpenFlags), HostOperation::File);
}

// The file is not truncated on opening. Its old text stays until EmptyFile is called, so a file
// refused by the ownership check below loses nothing.
HostOpened OpenToWrite(const std::string& path, WriteRequest request) {
  const int append = request.append ? O_APPEND : 0;
  const int noLink = request.ownFileOnly ? O_NOFOLLOW : 0;
  UniqueFd fd(open(path.c_str(), O_WRONLY | O_CREAT | append | noLink | kOpenFlags, kNewFileMode));
  // The file is judged by what was opened, so that nothing put in its place
  // between a look and the opening is written to.
  if (request.ownFileOnly && ((!fd && errno == ELOOP) || (fd && !OwnedByUs(fd.get())))) {
    // This answer comes before the error table, which would turn ELOOP into PathNotFound.
    return Refused(Failure::PermissionDenied);
  }
  if (!fd) {
    // The folder of a new file went away after it was found.
    if (errno == ENOENT) return Refused(Failure::PathNotFound);
    return Refused(FailureFromHostError(errno, HostOperation::File));
  }
  return {std::move(fd), std::nullopt};
}

HostOpened OpenDeviceTarget(const std::string& path) {
  return Opened(open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | kOpenFlags, kNewFileMode),
                HostOperation::Device);
}

// The copy shares its file offset and status flags with the original, so a read or seek through
// one moves the other.
HostOpened Duplicate(int fd) { return Opened(fcntl(fd, F_DUPFD_CLOEXEC, 0), HostOperation::File); }

std::optional<HostPipe> MakeCommandPipe(std::optional<Failure>& failure) {
  int ends[2] = {-1, -1};
  if (pipe2(ends, O_CLOEXEC) != 0) {
    failure = FailureFromHostError(errno, HostOperation::Device);
    return std::nullopt;
  }
  HostPipe pipe{UniqueFd(ends[0]), UniqueFd(ends[1])};
  // Only the write end becomes non-blocking; the read end still waits for data. The current flags
  // are read first so that the others are kept.
  fcntl(pipe.writeEnd.get(), F_SETFL, fcntl(pipe.writeEnd.get(), F_GETFL) | O_NONBLOCK);
  return pipe;
}

bool InSharedFolder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // "A.TXT" is looked up in ".", "/A.TXT" in "/" and "/tmp/A.TXT" in "/tmp".
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : path.substr(0, slash);
  struct stat info {};
  // Either bit is enough: writable by everyone, or sticky as /tmp usually is. A folder that cannot
  // be examined counts as not shared.
  return stat(folder.c_str(), &info) == 0 && (info.st_mode & (S_IWOTH | S_ISVTX)) != 0;
}

bool SameOrdinaryFile(int a, int b) {
  struct stat one {};
  struct stat other {};
  if (fstat(a, &one) != 0 || fstat(b, &other) != 0) return false;
  // Two descriptors for one FIFO or terminal give false, because only regular files count.
  return S_ISREG(one.st_mode) && one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// stat follows symbolic links, so every link to a file yields the identity of the file itself.
std::optional<HostIdentity> IdentityAt(const std::string& path) {
  struct stat named {};
  if (stat(path.c_str(), &named) != 0) return std::nullopt;
  return HostIdentity{named.st_dev, named.st_ino};
}

std::optional<Failure> EmptyFile(int fd) {
  if (ftruncate(fd, 0) == 0) return std::nullopt;
  return FailureFromHostError(errno, HostOperation::File);
}

// For a symbolic link this removes the link and leaves its target.
std::optional<Failure> RemoveFile(const std::string& path) {
  if (unlink(path.c_str()) == 0) return std::nullopt;
  return FailureFromHostError(errno, HostOperation::File);
}

void WaitForHostFile(int fd, short events, double seconds) {
  pollfd host{fd, events, 0};
  // Rounding up turns 0.0004 seconds into 1 ms, not 0, so a short wait does not become a busy
  // loop. The result is not reported, and a signal can end the wait early, so the caller has to
  // retry its operation to learn whether the file is ready. A timeout below zero would wait
  // without limit.
  poll(&host, 1, static_cast<int>(std::ceil(seconds * 1000)));
}

}  // namespace paglet
