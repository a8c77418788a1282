#pragma once
// The command speaker: each utterance handed to the user's speech command,
// one UTF-8 line each, on its standard input.
//
// The command is the user's own and may fail, stall or exit at any time:
// nothing it does may disturb the viewer. A full pipe is waited for, keys
// still read meanwhile; a broken one turns the speaker off. A key press
// silences it, as screen readers do: the command is stopped, with what it
// still had to say, and started again for what follows.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/listener.h"

namespace paglet {

class SpeechCommand : public Speaker {
 public:
  // Waits until the pipe `fd` takes more, or a key arrives; true for the
  // pipe. A key met there cancels the speaker through the listener.
  using WaitForRoom = std::function<bool(int fd)>;

  // Starts `command` with /bin/sh -c in a session of its own; an empty
  // command, or one that cannot be started, leaves the speaker off.
  SpeechCommand(std::string_view command, WaitForRoom waitForRoom);
  // Lets it say what it has, closes the pipe and ends the command after a
  // short wait.
  ~SpeechCommand() override;
  SpeechCommand(const SpeechCommand&) = delete;
  SpeechCommand& operator=(const SpeechCommand&) = delete;

  bool on() const { return !command_.empty(); }

  void Say(const Utterance& utterance) override;
  void Cancel() override;

 private:
  // Starts the command on a new pipe; false when it cannot be started.
  bool Start();
  // Reaps the silenced commands that have ended, and kills those that
  // outstay their goodbye; with `wait`, ends them all.
  void Reap(bool wait);
  void TurnOff();
  // Waits for room in the pipe `fd`; false when a key came first.
  bool WaitedForRoom(int fd);

  struct Stopping {
    pid_t child = -1;
    // A command still there at this time is killed.
    std::chrono::steady_clock::time_point killAt{};
  };

  std::string command_;  // It is empty when the speaker is off.
  WaitForRoom waitForRoom_;
  int pipe_ = -1;                   // The pipe to the command, or -1 while none is open.
  pid_t child_ = -1;                // The command started last and not silenced, or -1.
  bool spoken_ = false;             // Something was said since the command started.
  std::vector<Stopping> stopping_;  // The commands silenced and not yet reaped.
};

}  // namespace paglet
