#pragma once
// The host's file calls behind the channels: each opens, looks at, empties
// or removes a host file and says what went wrong in DOS's terms, so that
// the channels keep DOS's rules alone.

#include <optional>
#include <string>

#include "dos/kept_input.h"
#include "dos/unique_fd.h"
#include "pc/failure.h"

namespace paglet {

// An open host file, or why there is none.
struct HostOpened {
  UniqueFd fd;
  std::optional<Failure> failure;
};

// What an open host file is; one that cannot be looked at counts as Other.
enum class HostFileType { Regular, Fifo, Other };
HostFileType TypeOf(int fd);

// Opening to read never waits: a FIFO without a writer opens at once, and
// reads and writes of what is opened never block.
HostOpened OpenToRead(const std::string& path);

// How a file to write is opened.
struct WriteRequest {
  bool append = false;
  // A file in a folder others may write to is never written through a link,
  // nor into another user's file (70).
  bool ownFileOnly = false;
};
// Creates the file when it is missing, with the name as given.
HostOpened OpenToWrite(const std::string& path, WriteRequest request);
// Opens a printer's target file to append to, creating it when it is
// missing.
HostOpened OpenDeviceTarget(const std::string& path);
// Returns another descriptor of the same open file.
HostOpened Duplicate(int fd);

// The write end of the pipe never blocks; a command reads the other end.
struct HostPipe {
  UniqueFd readEnd;
  UniqueFd writeEnd;
};
std::optional<HostPipe> MakeCommandPipe(std::optional<Failure>& failure);

// True when the folder of `path` is one that others may write to
// (world-writable, or sticky as /tmp is).
bool InSharedFolder(const std::string& path);
// True when both are one and the same ordinary file.
bool SameOrdinaryFile(int a, int b);
// Returns the identity of the file the path names now, following links, or
// nullopt when it names none.
std::optional<HostIdentity> IdentityAt(const std::string& path);

std::optional<Failure> EmptyFile(int fd);
std::optional<Failure> RemoveFile(const std::string& path);

// Waits until `fd` is ready for the poll(2) `events` or `seconds` pass.
void WaitForHostFile(int fd, short events, double seconds);

}  // namespace paglet
