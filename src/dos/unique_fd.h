/*
 * Gives a descriptor one owner at a time: moving hands it over and leaves -1, which stands for
 * none, and destruction or assignment closes what is held.
 */
#pragma once
// A host file descriptor that closes itself.

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace paglet {

class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() { Reset(); }
  UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  // Closes now and returns close's errno, or 0.
  int Close() {
    if (fd_ < 0) return 0;
    // fd_ becomes -1 before the close, so even a failed close is not tried again.
    const int result = ::close(std::exchange(fd_, -1));
    return result == 0 ? 0 : errno;
  }

 private:
  void Reset() { Close(); }
  int fd_ = -1;
};

}  // namespace paglet
