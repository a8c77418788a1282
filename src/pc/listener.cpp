#include "pc/listener.h"

#include <algorithm>

#include "pc/cp437.h"
#include "pc/pc.h"

namespace paglet {
namespace {

constexpr std::uint8_t kEndOfLineMark = 254;

// Every code is spoken as its glyph, or the character it came from, so that
// no control character (a line feed least of all) reaches a speaker.
void AppendSpoken(std::string& out, std::uint8_t code, char32_t source) {
  if (IsSilentGlyph(code)) {
    out += ' ';
  } else if (source > U' ' && source != 0x7F) {
    AppendUtf8(out, source);
  } else {
    AppendUtf8(out, Cp437Glyph(code));
  }
}

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

bool IsSilentGlyph(std::uint8_t code) {
  return (code >= 0xB0 && code <= 0xDF) || code == kEndOfLineMark;
}

void Listener::SetSpeaker(Speaker* speaker) {
  Silence();
  speaker_ = speaker;
}

void Listener::Hear(const ScreenWrite& write, Hearing hearing) {
  if (!on() || hearing == Hearing::Never) return;
  const auto back = static_cast<std::size_t>(std::max(0, nextColumn_ - write.pos.column));
  const bool sameRow = write.page == page_ && write.pos.row == row_;
  if (sameRow && back > 0 && back <= utterance_.size() &&
      utterance_.find_first_not_of(' ', utterance_.size() - back) == std::string::npos) {
    // Back over blanks just written (a prompt's padding, then its field):
    // the same words go on.
    utterance_.resize(utterance_.size() - back);
  } else if (!sameRow || back > 0) {
    Cut();
    page_ = write.page;
    row_ = write.pos.row;
  } else if (write.pos.column > nextColumn_) {
    // A cell left blank between two writes parts words.
    utterance_ += ' ';
  }
  AppendSpoken(utterance_, write.ch, write.source);
  worthSaying_ = worthSaying_ || write.changed || hearing == Hearing::Always;
  nextColumn_ = write.pos.column + 1;
}

void Listener::Say(std::string_view text) {
  Cut();
  if (!on()) return;
  std::string spoken;
  for (const char c : text) AppendSpoken(spoken, static_cast<std::uint8_t>(c), 0);
  const std::string_view words = Trimmed(spoken);
  if (!words.empty()) speaker_->Say(Utterance{Utterance::Kind::Words, std::string(words)});
}

void Listener::SayCharacter(std::uint8_t code, char32_t source) {
  Cut();
  if (!on() || IsSilentGlyph(code)) return;
  std::string spoken;
  AppendSpoken(spoken, code, source);
  speaker_->Say(Utterance{Utterance::Kind::Character, spoken});
}

void Listener::Cut() {
  // Taken out first: the speaker may meet a key while it says it, and
  // Silence must find nothing left.
  std::string utterance;
  utterance.swap(utterance_);
  const bool worth = worthSaying_;
  worthSaying_ = false;
  page_ = row_ = -1;
  nextColumn_ = 0;
  const std::string_view words = Trimmed(utterance);
  if (on() && worth && !words.empty())
    speaker_->Say(Utterance{Utterance::Kind::Words, std::string(words)});
}

void Listener::Silence() {
  utterance_.clear();
  worthSaying_ = false;
  page_ = row_ = -1;
  nextColumn_ = 0;
  if (on()) speaker_->Cancel();
}

HearingScope::HearingScope(Pc& pc, Hearing hearing) : pc_(pc), before_(pc.hearing) {
  pc.hearing = hearing;
}

HearingScope::~HearingScope() { pc_.hearing = before_; }

void Notice(Pc& pc, const ScreenWrite& write) {
  if (pc.listener != nullptr) pc.listener->Hear(write, pc.hearing);
}

}  // namespace paglet
