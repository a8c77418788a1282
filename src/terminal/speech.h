#pragma once
// The spoken stream: what PAGLET writes through the BIOS write-character
// service, cut into utterances and handed to the user's speech command, one
// UTF-8 line each, on its standard input.
//
// The command is the user's own and may fail, stall or exit at any time:
// nothing it does may disturb the viewer. A full pipe drops the utterance, a
// broken one turns the channel off. A key press silences it, as screen
// readers do: the command is stopped, with what it still had to say, and
// started again for what follows.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "pc/pc.h"

namespace paglet {

// Characters that carry no words: the end-of-line mark, box drawing,
// shades and blocks. They are heard as a gap between words.
bool IsSilentGlyph(std::uint8_t code);

class Speech {
 public:
  // Starts `command` with /bin/sh -c in a session of its own; an empty
  // command, or one that cannot be started, leaves the channel off.
  explicit Speech(std::string_view command);
  // Says what is left, closes the pipe and ends the command after a short
  // wait.
  ~Speech();
  Speech(const Speech&) = delete;
  Speech& operator=(const Speech&) = delete;

  bool on() const { return !command_.empty(); }

  // One write of the BIOS character stream. A write on another row or page
  // than the last one begins a new utterance.
  void Hear(const BiosWrite& write);
  // A pause or a key wait: the utterance so far is said.
  void Cut();
  // A key was pressed: nothing heard so far is said any more.
  void Silence();

 private:
  bool Start();
  void Say(std::string_view line);
  // Reaps the silenced commands that have ended, and kills those that
  // outstay their goodbye; with `wait`, ends them all.
  void Reap(bool wait);

  struct Stopping {
    pid_t child = -1;
    std::chrono::steady_clock::time_point killAt{};
  };

  std::string command_;  // empty: the channel is off
  int pipe_ = -1;
  pid_t child_ = -1;
  bool spoken_ = false;             // something was said since the command started
  std::vector<Stopping> stopping_;  // silenced, not yet reaped
  std::string utterance_;           // UTF-8
  int page_ = -1;
  int row_ = -1;
};

}  // namespace paglet
