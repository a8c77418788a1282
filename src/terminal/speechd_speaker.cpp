#include "terminal/speechd_speaker.h"

#include <libspeechd.h>

#include <algorithm>
#include <cstdlib>

namespace paglet {
namespace {

// Messages queue behind each other; text would be cut by a message, and
// notifications and progress may be thrown away.
constexpr SPDPriority kPriority = SPD_MESSAGE;

}  // namespace

struct SpeechdSpeaker::Connection {
  SPDConnection* spd = nullptr;
  ~Connection() { spd_close(spd); }
};

Punctuation PunctuationFromSetting(std::string_view setting) {
  if (setting == "none") return Punctuation::None;
  if (setting == "some") return Punctuation::Some;
  if (setting == "all") return Punctuation::All;
  return Punctuation::Default;
}

SpeechdSpeaker::SpeechdSpeaker(Punctuation punctuation) {
  char* error = nullptr;
  SPDConnection* spd = spd_open2("paglet", "main", nullptr, SPD_MODE_SINGLE, nullptr, 1, &error);
  if (spd == nullptr) {
    error_ = error != nullptr ? error : "cannot connect to speech-dispatcher";
    std::free(error);
    // The library's message runs over several lines; the reason is given in one.
    std::replace(error_.begin(), error_.end(), '\n', ' ');
    while (!error_.empty() && (error_.back() == ' ' || error_.back() == '.')) error_.pop_back();
    return;
  }
  std::free(error);
  connection_ = std::make_unique<Connection>();
  connection_->spd = spd;
  switch (punctuation) {
    case Punctuation::None: spd_set_punctuation(spd, SPD_PUNCT_NONE); break;
    case Punctuation::Some: spd_set_punctuation(spd, SPD_PUNCT_SOME); break;
    case Punctuation::All: spd_set_punctuation(spd, SPD_PUNCT_ALL); break;
    case Punctuation::Default: break;
  }
}

SpeechdSpeaker::~SpeechdSpeaker() = default;

void SpeechdSpeaker::Say(const Utterance& utterance) {
  if (!on()) return;
  SPDConnection* spd = connection_->spd;
  const char* text = utterance.text.c_str();
  int result = 0;
  if (utterance.kind == Utterance::Kind::Character) {
    // A blank has a key name; the character command wants a character.
    result =
        utterance.text == " " ? spd_key(spd, kPriority, "space") : spd_char(spd, kPriority, text);
  } else {
    result = spd_say(spd, kPriority, text);
  }
  if (result < 0) {
    error_ = "speech-dispatcher stopped answering";
    connection_.reset();
  }
}

void SpeechdSpeaker::Cancel() {
  if (on()) spd_cancel(connection_->spd);
}

}  // namespace paglet
