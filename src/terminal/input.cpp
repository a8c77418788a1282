/*
 * Turns raw terminal bytes into a queue of keys. Read polls, ReadBytes appends to input_, and
 * Decode moves whole keys on to keys_, where Take finds them. Half a sequence stays in input_
 * until more bytes come or its deadline passes, so Read has to be called again by decodeDeadline
 * to settle it.
 */
#include "terminal/input.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "terminal/key_decoder.h"

namespace paglet {
namespace {

constexpr std::chrono::milliseconds kEscapeDelay{25};
// Ctrl+Z, which raw mode hands over as a byte instead of a signal.
constexpr Key kSuspendKey = Key::Character('\x1a');

}  // namespace

TerminalInput::Arrived TerminalInput::Read(std::chrono::milliseconds timeout, int resizeFd,
                                           int hostFd, short events) {
  // poll skips negative descriptors, so a closed input or an absent host drops out of the wait.
  pollfd fds[3] = {
      {closed_ ? -1 : STDIN_FILENO, POLLIN, 0}, {resizeFd, POLLIN, 0}, {hostFd, events, 0}};
  const int ready = poll(fds, 3, static_cast<int>(timeout.count()));
  Arrived arrived;
  arrived.resized = ready > 0 && (fds[1].revents & POLLIN);
  arrived.host = ready > 0 && fds[2].revents != 0;
  if (ready > 0 && fds[0].revents != 0) ReadBytes();
  arrived.keys = Decode();
  return arrived;
}

bool TerminalInput::Drop() {
  bool dropped = !keys_.empty() || !input_.empty();
  keys_.clear();
  // ReadBytes stands left of the || so that it runs even when something was already dropped. These
  // bytes are never decoded, so a Ctrl+Z among them asks for no suspend.
  for (pollfd fd{STDIN_FILENO, POLLIN, 0}; !closed_ && poll(&fd, 1, 0) > 0 && fd.revents != 0;)
    dropped = ReadBytes() || dropped;
  input_.clear();
  return dropped;
}

Key TerminalInput::Take() {
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

std::optional<TerminalInput::Clock::time_point> TerminalInput::decodeDeadline() const {
  if (input_.empty()) return std::nullopt;
  return inputDeadline_;
}

bool TerminalInput::ReadBytes() {
  std::array<char, 256> buffer{};
  const ssize_t n = read(STDIN_FILENO, buffer.data(), buffer.size());
  if (n > 0) {
    input_.append(buffer.data(), static_cast<std::size_t>(n));
    inputDeadline_ = Clock::now() + kEscapeDelay;
    return true;
  }
  if (n == 0 || (errno != EINTR && errno != EAGAIN)) closed_ = true;  // The terminal has gone.
  return false;
}

bool TerminalInput::Decode() {
  // A lone Escape is held back at first; once 25 ms pass without another byte, this turns false
  // and it decodes as the Escape key.
  const bool moreMayFollow = !closed_ && Clock::now() < inputDeadline_;
  bool decoded = false;
  while (!input_.empty()) {
    const DecodedKey d = DecodeKey(input_, moreMayFollow);
    if (d.kind == DecodedKey::Kind::NeedMore) break;
    if (d.kind == DecodedKey::Kind::Key && d.key == kSuspendKey) {
      suspendAsked_ = true;
    } else if (d.kind == DecodedKey::Kind::Key) {
      keys_.push_back(d.key);
      decoded = true;
    }
    input_.erase(0, d.length);
  }
  return decoded;
}

}  // namespace paglet
