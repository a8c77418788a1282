/*
 * Drains a source descriptor into a nameless temporary file that is then read by position. Ready
 * polls the source, TakeOnce makes a single read, a decoder turns compressed bytes into text, and
 * Keep appends the result. TakeWaiting and WaitBeyond repeat that path under different stopping
 * rules, and WaitForEnd repeats WaitBeyond. They share keptBytes_, which is both the length kept
 * and the next write offset, and the ended_ and failure_ marks, which stop the loops.
 */
#include "dos/kept_input.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>

#include "dos/held_write_signals.h"
#include "dos/host_errors.h"
#include "pc/failure.h"

namespace paglet {
namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;
constexpr int kLookEvery_ms = 30;

// The kernel's own file systems, whose files report a size of 0 or of a
// page whatever they hold.
constexpr std::array<long, 7> kSizelessFileSystems = {
    0x9fa0,      // proc
    0x62656572,  // sysfs
    0x64626720,  // debugfs
    0x74726163,  // tracefs
    0x73636673,  // securityfs
    0x27e0eb,    // cgroup
    0x63677270,  // cgroup2
};

UniqueFd NewTemporaryFile(const std::string& folder, int& error) {
  UniqueFd fd(open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
  if (fd) return fd;
  // These three errors can mean that the file system or kernel does not offer O_TMPFILE, so the
  // named way is tried; others, such as EACCES, go back to the caller.
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
    error = errno;
    return {};
  }
  // A folder whose file system has no unnamed files gets a named one,
  // unlinked at once.
  std::string pattern = folder + "/paglet-XXXXXX";
  fd = UniqueFd(mkostemp(pattern.data(), O_CLOEXEC));
  if (!fd) {
    error = errno;
    return {};
  }
  unlink(pattern.c_str());
  return fd;
}

}  // namespace

std::optional<HostIdentity> IdentityOf(int fd) {
  struct stat info {};
  if (fstat(fd, &info) != 0) return std::nullopt;
  return HostIdentity{info.st_dev, info.st_ino};
}

bool ReportsNoTrueSize(int fd) {
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  struct statfs system {};
  if (fstatfs(fd, &system) == 0 &&
      std::find(kSizelessFileSystems.begin(), kSizelessFileSystems.end(),
                static_cast<long>(system.f_type)) != kSizelessFileSystems.end())
    return true;
  if (info.st_size != 0) return false;
  char byte = 0;
  // pread leaves the descriptor's offset alone, so a later reader still starts where it would
  // have. A truly empty file gives 0 and so false; a byte or an error gives true.
  return pread(fd, &byte, 1, 0) != 0;  // Something is there, or the file cannot say.
}

// identity_ is taken from source_, not from the moved-from parameter, and so relies on source_
// being declared first. Size and time are noted before the first read, so that a change made
// during decoding can show in SourceUnchanged.
KeptInput::KeptInput(UniqueFd source, UniqueFd kept, Compression compression)
    : source_(std::move(source)), kept_(std::move(kept)), identity_(IdentityOf(source_.get())) {
  if (compression == Compression::None) return;
  decoder_.emplace(compression);
  struct stat info {};
  if (fstat(source_.get(), &info) == 0) {
    sourceSize_ = info.st_size;
    sourceModified_ = info.st_mtim;
  }
}

std::optional<KeptInput> KeptInput::Start(UniqueFd source, const std::string& tempFolder,
                                          int& error, Compression compression) {
  UniqueFd kept = NewTemporaryFile(tempFolder.empty() ? "/tmp" : tempFolder, error);
  if (!kept) return std::nullopt;
  return KeptInput(std::move(source), std::move(kept), compression);
}

bool KeptInput::SourceUnchanged(int fd) const {
  struct stat info {};
  return decoder_ && fstat(fd, &info) == 0 && info.st_size == sourceSize_ &&
         info.st_mtim.tv_sec == sourceModified_.tv_sec &&
         info.st_mtim.tv_nsec == sourceModified_.tv_nsec;
}

bool KeptInput::Ready(int timeout_ms) const {
  pollfd look{source_.get(), POLLIN, 0};
  int ready = 0;
  do {
    ready = poll(&look, 1, timeout_ms);
  } while (ready < 0 && errno == EINTR);
  return ready > 0;
}

std::optional<Failure> KeptInput::TakeOnce() {
  std::array<char, kChunkBytes> chunk{};
  ssize_t got = 0;
  do {
    got = read(source_.get(), chunk.data(), chunk.size());
  } while (got < 0 && errno == EINTR);
  if (got < 0 && errno == EAGAIN) return std::nullopt;
  const auto keep = [this](std::string_view text) { return !Keep(text); };
  if (got <= 0) {
    // A read error ends the input where it stands, and is reported: what
    // was kept stays readable.
    const int error = errno;
    if (got == 0 && decoder_) decoder_->Finish(keep);
    ended_ = true;
    source_.Close();
    if (got < 0 && !failure_) failure_ = FailureFromHostError(error, HostOperation::File);
    return failure_;
  }
  const std::string_view arrived(chunk.data(), static_cast<std::size_t>(got));
  if (!decoder_) return Keep(arrived);
  decoder_->Feed(arrived, keep);
  if (decoder_->damaged()) {
    // Damaged data ends the text; what came before it stays to be read.
    ended_ = true;
    source_.Close();
  }
  return failure_;
}

std::optional<Failure> KeptInput::Keep(std::string_view text) {
  const HeldWriteSignals held;
  while (!text.empty()) {
    // Each write goes to offset keptBytes_, which moves only by what was written, so a short write
    // is carried on: with 60 of 100 bytes written, the other 40 follow at the new offset.
    const ssize_t written = pwrite(kept_.get(), text.data(), text.size(), keptBytes_);
    if (written < 0 && errno == EINTR) continue;
    // A write of zero bytes would repeat forever, so it counts as a full disk.
    if (written <= 0) {
      failure_ = written < 0 ? FailureFromHostError(errno, HostOperation::File) : Failure::DiskFull;
      return failure_;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
    keptBytes_ += written;
  }
  return std::nullopt;
}

std::optional<Failure> KeptInput::TakeWaiting(std::int64_t limit) {
  const std::int64_t until = keptBytes_ + limit;
  // The limit is looked at between reads, so the last read may pass it: with a limit of 1 and
  // plain input, up to 65536 bytes can be kept.
  while (!failure_ && !ended_ && keptBytes_ < until && Ready(0)) {
    if (const std::optional<Failure> failure = TakeOnce()) return failure;
  }
  return failure_;
}

std::optional<Failure> KeptInput::WaitBeyond(std::int64_t bytes,
                                             const std::function<bool()>& stop) {
  using Clock = std::chrono::steady_clock;
  // Input that never makes PAGLET wait (a compressed file, a fast writer)
  // is still asked about between reads, so that a key stops a long wait.
  Clock::time_point nextLook = Clock::now() + std::chrono::milliseconds(kLookEvery_ms);
  // Offsets start at 0, so more than `bytes` kept means that the byte at that offset can be read:
  // for 100, the loop runs until at least 101 are kept.
  while (!failure_ && !ended_ && keptBytes_ <= bytes) {
    if (Ready(kLookEvery_ms)) {
      if (const std::optional<Failure> failure = TakeOnce()) return failure;
      if (Clock::now() < nextLook) continue;
    }
    if (stop && stop()) break;
    nextLook = Clock::now() + std::chrono::milliseconds(kLookEvery_ms);
  }
  return failure_;
}

bool KeptInput::WaitForEnd(const std::function<bool()>& stop, std::optional<Failure>& failure) {
  while (!ended_) {
    failure = WaitBeyond(keptBytes_, stop);
    if (failure) return false;
    // WaitBeyond returns nothing both for progress and for a stop, so `stop` is asked again here
    // and must go on answering true.
    if (!ended_ && stop && stop()) return false;
  }
  return true;
}

}  // namespace paglet
