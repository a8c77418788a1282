#pragma once
// The speech-dispatcher speaker, through its own client library: every
// utterance queued in order at one priority, so that none cancels another
// and only the CANCEL a key sends cuts them.

#include <memory>
#include <string>
#include <string_view>

#include "pc/listener.h"

namespace paglet {

enum class Punctuation { Default, None, Some, All };

// Reads PAGLET_PUNCTUATION: none, some or all; anything else leaves the
// daemon's own setting.
Punctuation PunctuationFromSetting(std::string_view setting);

class SpeechdSpeaker : public Speaker {
 public:
  // Connects to the daemon (starting it where the library may); on failure
  // the speaker stays off and `error()` says why.
  explicit SpeechdSpeaker(Punctuation punctuation);
  ~SpeechdSpeaker() override;
  SpeechdSpeaker(const SpeechdSpeaker&) = delete;
  SpeechdSpeaker& operator=(const SpeechdSpeaker&) = delete;

  bool on() const { return connection_ != nullptr; }
  const std::string& error() const { return error_; }

  void Say(const Utterance& utterance) override;
  void Cancel() override;

 private:
  struct Connection;
  std::unique_ptr<Connection> connection_;
  std::string error_;
};

}  // namespace paglet
