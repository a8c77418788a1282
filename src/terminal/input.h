#pragma once
// The terminal's keys: bytes read from standard input while the program
// polls or waits, decoded into DOS key codes. A byte that may begin a longer
// sequence waits a moment for the rest, so a lone Escape still arrives.

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <utility>

#include "pc/keys.h"

namespace paglet {

class TerminalInput {
 public:
  using Clock = std::chrono::steady_clock;

  struct Arrived {
    bool keys = false;     // At least one key was decoded.
    bool resized = false;  // Set when `resizeFd` became readable.
    bool host = false;     // Set when `hostFd` became ready for its events.
  };
  // Waits up to `timeout` (negative: for ever) for input, for `resizeFd` or
  // for `hostFd` to be ready for `events`, reads what came and decodes it.
  Arrived Read(std::chrono::milliseconds timeout, int resizeFd, int hostFd = -1, short events = 0);

  // Throws away every key decoded and every byte the terminal has sent so
  // far, half a sequence included; true when there was any.
  bool Drop();

  bool empty() const { return keys_.empty(); }
  // Takes the oldest key decoded; there must be one.
  Key Take();
  // The terminal has gone: no key will ever come again.
  bool closed() const { return closed_; }
  // Ctrl+Z came, which is no key for the program: the user asks to suspend
  // PAGLET, as shells do for any program. True once for each.
  bool TakeSuspend() { return std::exchange(suspendAsked_, false); }
  // When the bytes still undecoded must be decoded as they stand.
  std::optional<Clock::time_point> decodeDeadline() const;

 private:
  // One read of what standard input holds; true when bytes came.
  bool ReadBytes();
  // Decodes every key input_ holds whole; true when one was kept.
  bool Decode();

  std::string input_;  // The bytes read but not yet decoded.
  Clock::time_point inputDeadline_{};
  std::deque<Key> keys_;
  bool closed_ = false;
  bool suspendAsked_ = false;
};

}  // namespace paglet
