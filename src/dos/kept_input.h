#pragma once
// Input that arrives over time (standard input, a pipe or FIFO, a file whose
// reported size says nothing of its content) kept in an unnamed temporary
// file as it arrives, so that it can be read at any position and read again.
// The temporary file has no name: it goes however PAGLET ends.

#include <sys/types.h>
#include <time.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "dos/decompressor.h"
#include "dos/unique_fd.h"
#include "pc/failure.h"

namespace paglet {

// What the host calls one file, whatever name leads to it.
struct HostIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const HostIdentity&) const = default;
};

std::optional<HostIdentity> IdentityOf(int fd);

class KeptInput {
 public:
  // Keeps what `source` gives in a new temporary file in `tempFolder`,
  // decoded when it is compressed; nullopt with the host's errno in `error`
  // when none can be made.
  static std::optional<KeptInput> Start(UniqueFd source, const std::string& tempFolder, int& error,
                                        Compression compression = Compression::None);

  // Returns the temporary file, to read with pread.
  int keptFd() const { return kept_.get(); }
  std::int64_t keptBytes() const { return keptBytes_; }
  bool ended() const { return ended_; }
  // True when reading or keeping the input failed: what was kept is all
  // there is.
  bool failed() const { return failure_.has_value(); }
  const std::optional<HostIdentity>& source() const { return identity_; }
  // Returns the source's compression; what is kept of a compressed source
  // is its text.
  Compression compression() const { return decoder_ ? decoder_->format() : Compression::None; }
  // True when its data was damaged: the text ended where the damage began.
  bool damaged() const { return decoder_ && decoder_->damaged(); }
  // For a compressed file that may be read again: true when `fd` (the same
  // file opened again) still holds what was decoded, by its size and time.
  bool SourceUnchanged(int fd) const;

  // Keeps what has arrived, up to `limit` bytes, without waiting. Returns a
  // failure (61 for a full temporary folder), or nothing.
  std::optional<Failure> TakeWaiting(std::int64_t limit);
  // Waits until more than `bytes` are kept, the input ends or `stop` says
  // so (it is asked between looks at the input); returns a failure, or nothing.
  std::optional<Failure> WaitBeyond(std::int64_t bytes, const std::function<bool()>& stop);
  // Keeps everything until the input ends; false when `stop` ended the wait.
  bool WaitForEnd(const std::function<bool()>& stop, std::optional<Failure>& failure);

 private:
  KeptInput(UniqueFd source, UniqueFd kept, Compression compression);
  // Waits up to `timeout_ms` for the input; true when it has something (or
  // its end) to read.
  bool Ready(int timeout_ms) const;
  // Makes one read of the input into the file and returns a failure, or
  // nothing.
  std::optional<Failure> TakeOnce();
  // Appends `text` to the file and returns a failure, or nothing.
  std::optional<Failure> Keep(std::string_view text);

  UniqueFd source_;
  UniqueFd kept_;
  std::optional<HostIdentity> identity_;
  std::optional<Decompressor> decoder_;
  std::int64_t sourceSize_ = 0;
  timespec sourceModified_{};
  std::int64_t keptBytes_ = 0;
  bool ended_ = false;
  // The first failure to read or to keep the input; once set, it stays, and
  // nothing more is kept.
  std::optional<Failure> failure_;
};

// A regular file whose reported size is not its content: size 0 with
// something to read, or a file of the kernel's own file systems.
bool ReportsNoTrueSize(int fd);

}  // namespace paglet
