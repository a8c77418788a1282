/*
 * Reads and writes one open file, device or command pipe. Input goes through a buffer that is a
 * window on the file: bufferStart_ is its offset, bufferPos_ the next byte in it and bufferEnd_
 * its length. HasByte refills it, waiting when the input is still arriving, and ReadLine,
 * ReadBytes and AtTextEnd build on that. Output goes straight to the descriptor. Write and
 * AwaitCommand wait under a time limit and call GiveUp when it runs out or the wait is broken off,
 * after which Close has nothing left to do.
 */
#include "fileio/channel.h"

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <optional>

#include "dos/held_write_signals.h"
#include "dos/host_errors.h"
#include "dos/host_process.h"
#include "pc/failure.h"

namespace paglet {
namespace {

constexpr std::size_t kBufferBytes = 128 * 1024;
constexpr char kCr = 13;
constexpr char kLf = 10;
constexpr char kCtrlZ = 26;

constexpr std::array<bool, 256> kLineStops = [] {
  std::array<bool, 256> stops{};
  stops[static_cast<unsigned char>(kCr)] = true;
  stops[static_cast<unsigned char>(kLf)] = true;
  stops[static_cast<unsigned char>(kCtrlZ)] = true;
  return stops;
}();

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// How often the end of a command is looked for where the host cannot say.
constexpr double kEndedSlice_s = 0.05;

HostOperation OperationOf(ChannelKind kind) {
  return kind == ChannelKind::File ? HostOperation::File : HostOperation::Device;
}

}  // namespace

Channel::Channel(UniqueFd file, OpenMode openMode, ChannelKind channelKind, pid_t pipeCommand)
    : fd(std::move(file)), mode(openMode), kind(channelKind), command(pipeCommand) {}

Channel::~Channel() { Close(); }

bool Channel::HasByte(std::optional<Failure>& failure) {
  if (bufferPos_ < bufferEnd_) return true;
  // The buffer is used up, so the window moves on by its length. After SetPosition has emptied the
  // buffer that length is 0, and the window stays where it was put.
  bufferStart_ += static_cast<std::int64_t>(bufferEnd_);
  bufferPos_ = bufferEnd_ = 0;
  if (buffer_.empty()) buffer_.resize(kBufferBytes);
  ssize_t got = 0;
  while (true) {
    do {
      got = pread(fd.get(), buffer_.data(), buffer_.size(), bufferStart_);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
      failure = FailureFromHostError(errno, HostOperation::File);
      return false;
    }
    // Zero bytes from a kept input that has not ended mean only that no more has arrived yet; from
    // anything else they are the end.
    if (got > 0 || !kept || kept->ended()) break;
    const std::int64_t before = kept->keptBytes();
    failure = kept->WaitBeyond(bufferStart_, waitStop != nullptr ? *waitStop : nullptr);
    // A key stopped the wait: nothing more for now.
    if (failure || kept->keptBytes() == before) return false;
  }
  bufferEnd_ = static_cast<std::size_t>(got);
  return bufferEnd_ > 0;
}

// Cuts the buffer to the file's present length, so that bytes no longer in the file are not handed
// out. With 500 bytes held from offset 1000 and a length of 1200, 200 stay, and a bufferPos_ of
// 300 moves back to 200.
void Channel::ForgetPastLength() {
  struct stat info {};
  if (bufferEnd_ == 0 || fstat(fd.get(), &info) != 0) return;
  const std::int64_t held = std::clamp<std::int64_t>(info.st_size - bufferStart_, 0,
                                                     static_cast<std::int64_t>(bufferEnd_));
  bufferEnd_ = static_cast<std::size_t>(held);
  bufferPos_ = std::min(bufferPos_, bufferEnd_);
}

bool Channel::AtTextEnd(std::optional<Failure>& failure) {
  return !HasByte(failure) || buffer_[bufferPos_] == kCtrlZ;
}

// Needs a byte at bufferPos_, which ReadLine makes sure of before each call. CR LF counts as one
// line end, but LF CR as two.
void Channel::ConsumeLineEnd(std::optional<Failure>& failure) {
  const char first = buffer_[bufferPos_];
  if (first != kCr && first != kLf) return;
  ++bufferPos_;
  lastLineEndBytes = 1;
  // The line feed may stand at the start of the next fill.
  if (first == kCr && HasByte(failure) && buffer_[bufferPos_] == kLf) {
    ++bufferPos_;
    lastLineEndBytes = 2;
  }
}

// lastLineEndBytes stays 0 when the line was cut at kLinePieceBytes, met Ctrl+Z or ran out of
// input; that tells the end of the text from an empty line, which sets it to 1 or 2.
Text Channel::ReadLine(std::optional<Failure>& failure) {
  Text line;
  lastLineEndBytes = 0;
  while (HasByte(failure)) {
    const char* begin = buffer_.data() + bufferPos_;
    const char* end =
        buffer_.data() + std::min(bufferEnd_, bufferPos_ + (kLinePieceBytes - line.size()));
    const char* stop = begin;
    while (stop != end && !kLineStops[static_cast<unsigned char>(*stop)]) ++stop;
    line.append(begin, stop);
    bufferPos_ += static_cast<std::size_t>(stop - begin);
    if (stop != end) {
      // Ctrl+Z is not consumed: it ends the text for every later read.
      ConsumeLineEnd(failure);
      return line;
    }
    if (line.size() == kLinePieceBytes) {
      // A line of exactly one piece keeps its own line end.
      if (HasByte(failure)) ConsumeLineEnd(failure);
      return line;
    }
  }
  return line;
}

// Ctrl+Z is plain data here. Fewer than `count` bytes come back at the end, on a failure or when a
// wait was stopped.
Text Channel::ReadBytes(std::size_t count, std::optional<Failure>& failure) {
  Text bytes;
  while (bytes.size() < count && HasByte(failure)) {
    const std::size_t take = std::min(count - bytes.size(), bufferEnd_ - bufferPos_);
    bytes.append(buffer_.data() + bufferPos_, take);
    bufferPos_ += take;
  }
  return bytes;
}

std::size_t Channel::ReadAt(std::int64_t offset, std::span<char> out,
                            std::optional<Failure>& failure) const {
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t got = pread(fd.get(), out.data() + done, out.size() - done,
                              offset + static_cast<std::int64_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      failure = FailureFromHostError(errno, HostOperation::File);
      break;
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

std::int64_t Channel::Length() const {
  struct stat info {};
  if (kind != ChannelKind::File || fstat(fd.get(), &info) != 0) return 0;
  return info.st_size;
}

bool Channel::SameFileAs(const Channel& other) const {
  struct stat mine {};
  struct stat theirs {};
  if (kind != ChannelKind::File || other.kind != ChannelKind::File) return false;
  if (fstat(fd.get(), &mine) != 0 || fstat(other.fd.get(), &theirs) != 0) return false;
  return mine.st_dev == theirs.st_dev && mine.st_ino == theirs.st_ino;
}

std::int64_t Channel::Position() const {
  // pread does not move the descriptor's own offset, so for input the place comes from the buffer:
  // a start of 131072 and 10 bytes taken give position 131083.
  if (mode == OpenMode::Input) return bufferStart_ + static_cast<std::int64_t>(bufferPos_) + 1;
  if (kind != ChannelKind::File) return 1;
  const off_t offset = lseek(fd.get(), 0, SEEK_CUR);
  return offset < 0 ? 1 : offset + 1;
}

void Channel::SetPosition(std::int64_t position) {
  const std::int64_t offset = position - 1;
  if (offset >= bufferStart_ && offset <= bufferStart_ + static_cast<std::int64_t>(bufferEnd_)) {
    bufferPos_ = static_cast<std::size_t>(offset - bufferStart_);
    return;
  }
  bufferStart_ = offset;
  bufferPos_ = bufferEnd_ = 0;
}

std::optional<Failure> Channel::Write(std::string_view bytes, const DeviceWait& wait,
                                      double timeout_s) {
  if (givenUp) return std::nullopt;
  const HeldWriteSignals held;
  Clock::time_point lastTaken = Clock::now();
  while (!bytes.empty()) {
    const ssize_t written = write(fd.get(), bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // The time runs from the last bytes taken, not from the start, so a slow device that keeps
      // taking data does not time out.
      const double left = timeout_s - SecondsSince(lastTaken);
      if (left <= 0) {
        GiveUp();
        return Failure::DeviceTimeout;
      }
      // A true answer from `wait` gives the device up: the remaining bytes are dropped without a
      // failure, and later writes return at once.
      if (wait(fd.get(), POLLOUT, left)) GiveUp();
      if (givenUp) return std::nullopt;
      continue;
    }
    if (written < 0) return FailureFromHostError(errno, OperationOf(kind));
    bytes.remove_prefix(static_cast<std::size_t>(written));
    lastTaken = Clock::now();
  }
  return std::nullopt;
}

// The closed fd makes a later Close return at once, and command becomes -1 so that its process
// group is not ended twice.
void Channel::GiveUp() {
  givenUp = true;
  fd.Close();
  if (command >= 0) EndProcessGroup(std::exchange(command, -1));
}

Channel::Ending Channel::AwaitCommand(const DeviceWait& wait, double timeout_s, int& status) {
  // Readable once the command has ended; without it the wait is in slices.
  const UniqueFd ended(static_cast<int>(syscall(SYS_pidfd_open, command, 0)));
  const Clock::time_point start = Clock::now();
  for (;;) {
    // The command is looked at before the time, so one that has already ended counts as ended even
    // with no time left or no `wait`.
    if (const std::optional<int> exit = ProcessEnded(command)) {
      command = -1;
      status = *exit;
      return Ending::Ended;
    }
    const double left = timeout_s - SecondsSince(start);
    if (left <= 0 || !wait) {
      GiveUp();
      return Ending::TimedOut;
    }
    if (wait(ended.get(), POLLIN, ended ? left : std::min(left, kEndedSlice_s))) {
      GiveUp();
      return Ending::GivenUp;
    }
  }
}

std::optional<Failure> Channel::Close(const DeviceWait& wait, double timeout_s) {
  if (!fd) return std::nullopt;
  // The descriptor has to go first: a command that reads to its end of input would otherwise wait
  // for this side while this side waits for it.
  const int closeError = fd.Close();
  if (command >= 0) {
    // The command has its end of input now; it may still be at work, and
    // it may still fail.
    int status = 0;
    switch (AwaitCommand(wait, timeout_s, status)) {
      case Ending::GivenUp: return std::nullopt;
      case Ending::TimedOut:
        if (!wait) return std::nullopt;
        return Failure::DeviceTimeout;
      case Ending::Ended: break;
    }
    // A command's nonzero status is reported ahead of a close error.
    if (status != 0) return Failure::DeviceFault;
  }
  if (closeError == 0) return std::nullopt;
  return FailureFromHostError(closeError, OperationOf(kind));
}

}  // namespace paglet
