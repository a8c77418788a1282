#include "fileio/channels.h"

#include <fcntl.h>
#include <poll.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>

#include "dos/dos.h"
#include "dos/dos_names.h"
#include "dos/host_errors.h"
#include "dos/host_folder.h"
#include "dos/host_process.h"
#include "dos/host_rename.h"
#include "fileio/channel.h"

namespace paglet {
namespace {

constexpr mode_t kNewFileMode = 0666;  // less the user's umask
constexpr int kOpenFlags = O_NOCTTY | O_CLOEXEC | O_NONBLOCK;

struct Opened {
  std::unique_ptr<Channel> channel;
  int failure = 0;
};

Opened Refused(int failure) { return {nullptr, failure}; }

bool WaitOnly(int hostFd, short events, double seconds) {
  pollfd host{hostFd, events, 0};
  poll(&host, 1, static_cast<int>(std::ceil(seconds * 1000)));
  return false;
}

bool IsRegular(int fd) {
  struct stat info {};
  return fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

// What has arrived so far is kept at once, so that a file whose size says
// nothing shows its true length, and a pipe its first page, straight away.
constexpr std::int64_t kTakenAtOpenBytes = 16 * 1024 * 1024;

bool IsFifo(int fd) {
  struct stat info {};
  return fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode);
}

Opened OpenKept(std::shared_ptr<KeptInput> kept) {
  if (const int failure = kept->TakeWaiting(kTakenAtOpenBytes)) return Refused(failure);
  UniqueFd fd(fcntl(kept->keptFd(), F_DUPFD_CLOEXEC, 0));
  if (!fd) return Refused(FailureFromHostError(errno, HostOperation::File));
  auto channel = std::make_unique<Channel>(std::move(fd), OpenMode::Input, ChannelKind::File);
  channel->kept = std::move(kept);
  return {std::move(channel), 0};
}

Opened StartKept(UniqueFd source, const std::string& tempFolder) {
  int error = 0;
  std::optional<KeptInput> started = KeptInput::Start(std::move(source), tempFolder, error);
  if (!started) return Refused(FailureFromHostError(error, HostOperation::File));
  return OpenKept(std::make_shared<KeptInput>(std::move(*started)));
}

// Opening never waits: O_NONBLOCK keeps a FIFO without a writer (or a
// reader) from blocking. A FIFO, and a file whose reported size is not its
// content, are read as they arrive; what else is not an ordinary file is
// refused.
Opened OpenInput(Dos& dos, const HostName& host) {
  if (!host.exists) return Refused(failure::kFileNotFound);
  UniqueFd fd(open(host.path.c_str(), O_RDONLY | kOpenFlags));
  if (!fd) return Refused(FailureFromHostError(errno, HostOperation::File));
  if (const std::optional<HostIdentity> identity = IdentityOf(fd.get())) {
    if (std::shared_ptr<KeptInput> kept = dos.KeptFrom(*identity)) return OpenKept(kept);
  }
  if (IsFifo(fd.get())) {
    // What it sent is gone from it: kept for the run, to be read again.
    Opened opened = StartKept(std::move(fd), dos.settings().tempDir);
    if (opened.channel) dos.Keep(opened.channel->kept);
    return opened;
  }
  if (!IsRegular(fd.get())) return Refused(failure::kPathAccessError);
  if (ReportsNoTrueSize(fd.get())) return StartKept(std::move(fd), dos.settings().tempDir);
  return {std::make_unique<Channel>(std::move(fd), OpenMode::Input, ChannelKind::File), 0};
}

bool InSharedFolder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : path.substr(0, slash);
  struct stat info {};
  return stat(folder.c_str(), &info) == 0 && (info.st_mode & (S_IWOTH | S_ISVTX)) != 0;
}

bool OwnedByUs(int fd) {
  struct stat info {};
  return fstat(fd, &info) == 0 && info.st_uid == geteuid();
}

Opened OpenFile(Dos& dos, const HostName& host, OpenMode mode, SharedFolder shared) {
  if (mode == OpenMode::Input) return OpenInput(dos, host);
  if (!host.exists && !IsValidNewName(host.lastComponent)) return Refused(failure::kBadFileName);
  const bool ownOnly = shared == SharedFolder::OwnFilesOnly && InSharedFolder(host.path);
  const int append = mode == OpenMode::Append ? O_APPEND : 0;
  const int noLink = ownOnly ? O_NOFOLLOW : 0;
  UniqueFd fd(
      open(host.path.c_str(), O_WRONLY | O_CREAT | append | noLink | kOpenFlags, kNewFileMode));
  // The file is judged by what was opened, so that nothing put in its place
  // between a look and the opening is written to.
  if (ownOnly && ((!fd && errno == ELOOP) || (fd && !OwnedByUs(fd.get())))) {
    return Refused(failure::kPermissionDenied);
  }
  if (!fd) {
    // The folder of a new file went away after it was found.
    if (errno == ENOENT) return Refused(failure::kPathNotFound);
    return Refused(FailureFromHostError(errno, HostOperation::File));
  }
  // Emptied only later, once it is known to be an ordinary file that no
  // other channel has open.
  if (!IsRegular(fd.get())) return Refused(failure::kPathAccessError);
  return {std::make_unique<Channel>(std::move(fd), mode, ChannelKind::File), 0};
}

// A target "|command" gets what is written on its standard input; its own
// output would break into the screen, so it goes nowhere.
Opened OpenPipeTarget(const std::string& command, OpenMode mode) {
  if (command.empty()) return Refused(failure::kDeviceUnavailable);
  int ends[2] = {-1, -1};
  if (pipe2(ends, O_CLOEXEC) != 0)
    return Refused(FailureFromHostError(errno, HostOperation::Device));
  UniqueFd readEnd(ends[0]);
  UniqueFd writeEnd(ends[1]);
  fcntl(writeEnd.get(), F_SETFL, fcntl(writeEnd.get(), F_GETFL) | O_NONBLOCK);
  // In a group of its own, so that ending it ends whatever it started.
  const StartedProcess started =
      StartProcess({"/bin/sh", "-c", command},
                   {.stdinFd = readEnd.get(), .quietOutput = true, .endsWithProgram = true});
  if (started.pid < 0) return Refused(failure::kDeviceUnavailable);
  return {
      std::make_unique<Channel>(std::move(writeEnd), mode, ChannelKind::DevicePipe, started.pid),
      0};
}

Opened OpenDevice(const std::string& target, OpenMode mode) {
  if (target.empty()) return Refused(failure::kDeviceUnavailable);
  if (target.front() == '|') return OpenPipeTarget(target.substr(1), mode);
  // Writes never block: a printer that takes its time is waited for.
  UniqueFd fd(open(target.c_str(), O_WRONLY | O_APPEND | O_CREAT | kOpenFlags, kNewFileMode));
  if (!fd) return Refused(FailureFromHostError(errno, HostOperation::Device));
  return {std::make_unique<Channel>(std::move(fd), mode, ChannelKind::DevicePath), 0};
}

}  // namespace

Channels::Channels(Dos& dos, FailureHandler raise, DeviceWait wait)
    : dos_(dos), raise_(std::move(raise)), wait_(std::move(wait)) {
  if (!wait_) wait_ = WaitOnly;
}

Channels::~Channels() = default;

Channel* Channels::Get(int channel) const {
  if (channel < 1 || channel > kChannelCount) return nullptr;
  return channels_[channel - 1].get();
}

Channel* Channels::Use(int channel, Access access) {
  Channel* open = Get(channel);
  if (open == nullptr) {
    raise_(failure::kBadFileNumber);
    return nullptr;
  }
  const bool reading = open->mode == OpenMode::Input;
  if (access != Access::Any && reading != (access == Access::Read)) {
    raise_(failure::kBadFileMode);
    return nullptr;
  }
  return open;
}

bool Channels::IsOpen(int channel) const { return Get(channel) != nullptr; }

bool Channels::SameFile(int a, int b) const {
  const Channel* first = Get(a);
  const Channel* second = Get(b);
  struct stat one {};
  struct stat other {};
  // A device's target may be a plain file too.
  if (first == nullptr || second == nullptr || fstat(first->fd.get(), &one) != 0 ||
      fstat(second->fd.get(), &other) != 0) {
    return false;
  }
  return S_ISREG(one.st_mode) && one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

bool Channels::StillNamed(int channel, std::string_view name) const {
  const Channel* open = Get(channel);
  if (open == nullptr || open->kept) return true;
  const HostName host = dos_.Resolve(name);
  struct stat named {};
  if (host.failure != 0 || !host.exists || stat(host.path.c_str(), &named) != 0) return true;
  const std::optional<HostIdentity> opened = IdentityOf(open->fd.get());
  return !opened || *opened == HostIdentity{named.st_dev, named.st_ino};
}

bool Channels::GivenUp(int channel) const {
  const Channel* open = Get(channel);
  return open != nullptr && open->givenUp;
}

void Channels::Open(std::string_view name, int channel, OpenMode mode, SharedFolder shared) {
  if (channel < 1 || channel > kChannelCount) return raise_(failure::kBadFileNumber);
  if (IsOpen(channel)) return raise_(failure::kFileAlreadyOpen);
  Opened opened;
  if (const std::optional<Device> device = Dos::DeviceNamed(name)) {
    // A printer gives nothing to read, and asking must not wait for it.
    if (mode == OpenMode::Input) return raise_(failure::kPathAccessError);
    opened = OpenDevice(dos_.DeviceTarget(*device), mode);
  } else if (std::shared_ptr<KeptInput> kept = dos_.KeptNamed(name);
             kept && mode == OpenMode::Input) {
    opened = OpenKept(std::move(kept));
  } else {
    const HostName host = dos_.Resolve(name);
    if (host.failure != 0) return raise_(host.failure);
    opened = OpenFile(dos_, host, mode, shared);
  }
  if (opened.channel) opened.channel->waitStop = &waitStop_;
  if (opened.failure != 0) return raise_(opened.failure);
  for (const std::unique_ptr<Channel>& other : channels_) {
    // A copy onto its own file by another of its names would empty the
    // source while it is read.
    if (other && (mode != OpenMode::Input || other->mode != OpenMode::Input) &&
        opened.channel->SameFileAs(*other)) {
      return raise_(failure::kFileAlreadyOpen);
    }
  }
  if (mode == OpenMode::Input) {
    int failure = 0;
    opened.channel->TakeEncoding(dos_.settings().encoding, failure);
    if (failure != 0) return raise_(failure);
  }
  const bool empties = mode == OpenMode::Output && opened.channel->kind == ChannelKind::File;
  if (empties && ftruncate(opened.channel->fd.get(), 0) != 0) {
    return raise_(FailureFromHostError(errno, HostOperation::File));
  }
  channels_[channel - 1] = std::move(opened.channel);
}

void Channels::Close(int channel) {
  if (!IsOpen(channel)) return;
  // Released before the failure is raised: the trap may not return.
  const std::unique_ptr<Channel> closing = std::move(channels_[channel - 1]);
  if (const int failure = closing->Close(wait_, DeviceTimeout())) raise_(failure);
}

void Channels::CloseAll() {
  int first = 0;
  for (std::unique_ptr<Channel>& open : channels_) {
    if (!open) continue;
    const int failure = open->Close(wait_, DeviceTimeout());
    open.reset();
    if (first == 0) first = failure;
  }
  if (first != 0) raise_(first);
}

void Channels::Recheck(int channel) {
  Channel* open = Get(channel);
  if (open == nullptr) return;
  if (open->kept && !open->kept->ended()) {
    if (const int failure = open->kept->TakeWaiting(kTakenAtOpenBytes)) return raise_(failure);
  }
  open->ForgetPastLength();
}

bool Channels::AtEnd(int channel) {
  Channel* open = Use(channel, Access::Read);
  if (open == nullptr) return true;
  int failure = 0;
  const bool atEnd = open->AtFileTextEnd(failure);
  if (failure != 0) raise_(failure);
  return atEnd;
}

double Channels::DeviceTimeout() const { return dos_.settings().deviceTimeout_s; }

std::int64_t Channels::Length(int channel) {
  const Channel* open = Use(channel, Access::Any);
  return open == nullptr ? 0 : open->Length();
}

std::int64_t Channels::Position(int channel) {
  const Channel* open = Use(channel, Access::Any);
  return open == nullptr ? 1 : open->Position();
}

void Channels::SetPosition(int channel, std::int64_t position) {
  Channel* open = Use(channel, Access::Read);
  if (open == nullptr) return;
  if (position < 1) return raise_(failure::kIllegalArgument);
  open->SetPosition(position);
}

Text Channels::ReadLine(int channel) {
  ByteWidths widths;
  return ReadLine(channel, widths);
}

Text Channels::ReadLine(int channel, ByteWidths& widths) {
  widths.clear();
  Channel* open = Use(channel, Access::Read);
  if (open == nullptr) return {};
  int failure = 0;
  if (open->AtFileTextEnd(failure)) {
    open->lastLineEndBytes = 0;
    raise_(failure != 0 ? failure : failure::kInputPastEnd);
    return {};
  }
  Text line = open->ReadFileLine(widths, failure);
  if (failure != 0) raise_(failure);
  return line;
}

TextEncoding Channels::Encoding(int channel) const {
  const Channel* open = Get(channel);
  return open == nullptr ? TextEncoding::Cp437 : open->encoding;
}

Text Channels::InFileEncoding(int channel, std::string_view text) const {
  return paglet::InFileEncoding(Encoding(channel), text);
}

int Channels::LastLineEndBytes(int channel) const {
  const Channel* open = Get(channel);
  return open == nullptr ? 0 : open->lastLineEndBytes;
}

Text Channels::ReadBytes(int channel, std::size_t count) {
  Channel* open = Use(channel, Access::Read);
  if (open == nullptr) return {};
  int failure = 0;
  Text bytes = open->ReadBytes(count, failure);
  if (failure == 0 && count > 0 && bytes.empty()) failure = failure::kInputPastEnd;
  if (failure != 0) raise_(failure);
  return bytes;
}

bool Channels::StillArriving(int channel) const {
  const Channel* open = Get(channel);
  return open != nullptr && open->kept && !open->kept->ended();
}

bool Channels::WaitForInputEnd(int channel) {
  Channel* open = Use(channel, Access::Read);
  if (open == nullptr || !open->kept) return true;
  int failure = 0;
  const bool ended = open->kept->WaitForEnd(waitStop_, failure);
  if (failure == 0) open->JudgeEncodingAgain(failure);
  if (failure != 0) raise_(failure);
  return ended;
}

std::size_t Channels::ReadAt(int channel, std::int64_t offset, std::span<char> out) {
  const Channel* open = Use(channel, Access::Read);
  if (open == nullptr) return 0;
  if (offset < 0) {
    raise_(failure::kIllegalArgument);
    return 0;
  }
  int failure = 0;
  const std::size_t got = open->ReadAt(offset, out, failure);
  if (failure != 0) raise_(failure);
  return got;
}

std::size_t Channels::ReadAtQuietly(int channel, std::int64_t offset, std::span<char> out,
                                    int& failure) const {
  const Channel* open = Get(channel);
  if (open == nullptr) {
    failure = failure::kBadFileNumber;
    return 0;
  }
  if (offset < 0) {
    failure = failure::kIllegalArgument;
    return 0;
  }
  return open->ReadAt(offset, out, failure);
}

void Channels::WriteRecord(int channel, std::string_view text) {
  Text record(text);
  record += "\r\n";
  WriteText(channel, record);
}

void Channels::WriteText(int channel, std::string_view text) {
  Channel* open = Use(channel, Access::Write);
  if (open == nullptr) return;
  const int failure = open->Write(text, wait_, DeviceTimeout());
  // A device that timed out has been let go: the channel with it.
  if (failure == failure::kDeviceTimeout) channels_[channel - 1].reset();
  if (failure != 0) raise_(failure);
}

void Channels::Delete(std::string_view name) {
  if (Dos::DeviceNamed(name)) return raise_(failure::kBadFileName);
  const HostName host = dos_.Resolve(name);
  if (host.failure != 0) return raise_(host.failure);
  if (!host.exists) return raise_(failure::kFileNotFound);
  if (KindOf(host.path) == HostKind::Folder) return raise_(failure::kPathAccessError);
  if (unlink(host.path.c_str()) != 0) raise_(FailureFromHostError(errno, HostOperation::File));
}

void Channels::Rename(std::string_view from, std::string_view to) {
  if (Dos::DeviceNamed(from) || Dos::DeviceNamed(to)) return raise_(failure::kBadFileName);
  const HostName source = dos_.Resolve(from);
  const HostName target = dos_.Resolve(to);
  if (!IsValidNewName(source.lastComponent) || !IsValidNewName(target.lastComponent)) {
    return raise_(failure::kBadFileName);
  }
  if (source.failure != 0) return raise_(source.failure);
  if (!source.exists) return raise_(failure::kFileNotFound);
  if (target.failure != 0) return raise_(target.failure);
  if (source.drive != target.drive) return raise_(failure::kRenameAcrossDisks);
  // DOS's "access denied": the new name is taken, the file's own included.
  if (target.exists) return raise_(failure::kFileAlreadyExists);
  if (const int error = RenameNoReplace(source.path, target.path)) {
    raise_(FailureFromHostError(error, HostOperation::Rename));
  }
}

}  // namespace paglet
