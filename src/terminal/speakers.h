#pragma once
// The speaker PAGLET_SPEECH asks for: speech-dispatcher by "speechd", any
// other text a command, nothing when it is empty.

#include <memory>
#include <string>
#include <string_view>

#include "pc/listener.h"
#include "terminal/speech.h"

namespace paglet {

struct SpeakerChoice {
  std::unique_ptr<Speaker> speaker;  // Without a speaker nobody listens.
  // Why the speaker asked for could not be had, and what stands in for it;
  // empty when it could.
  std::string trouble;
};

// Where speech-dispatcher cannot be had, espeak-ng speaks when it is on the
// path.
SpeakerChoice ChooseSpeaker(std::string_view setting, std::string_view punctuation,
                            const SpeechCommand::WaitForRoom& waitForRoom);

}  // namespace paglet
