#pragma once
// The spoken stream: what PAGLET writes through the BIOS write-character
// service, cut into utterances and handed to the user's speech command, one
// UTF-8 line each, on its standard input.
//
// The command is the user's own and may fail, stall or exit at any time:
// nothing it does may disturb the viewer. A full pipe drops the utterance, a
// broken one turns the channel off.

#include <sys/types.h>

#include <string>
#include <string_view>

#include "pc/pc.h"

namespace paglet {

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

  bool on() const { return pipe_ >= 0; }

  // One write of the BIOS character stream. A write on another row or page
  // than the last one begins a new utterance.
  void Hear(const BiosWrite& write);
  // A pause or a key wait: the utterance so far is said.
  void Cut();

 private:
  void Say(std::string_view line);

  int pipe_ = -1;
  pid_t child_ = -1;
  std::string utterance_;  // UTF-8
  int page_ = -1;
  int row_ = -1;
};

}  // namespace paglet
