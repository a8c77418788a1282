#pragma once
// What a listener hears of the screen: every text written to a video page,
// by the BIOS or by the console, cut into utterances for a speaker.
//
// An utterance is one run of writes along a row of one page; a write on
// another row or page, or back to the left, begins the next, and a column
// skipped over is a gap between words. A run that only repaints characters
// already shown is not heard again, unless the code writing it asks for it
// (the announcing keys rewrite cells on purpose); some writes are never heard
// (figures that change at every page).

#include <cstdint>
#include <string>
#include <string_view>

#include "pc/video.h"

namespace paglet {

struct Pc;

enum class Hearing {
  Changed,  // A write is heard when it changes what the screen shows.
  Always,   // A write is heard even where the same characters stood.
  Never,
};

// One cell written to a video page, by whatever path.
struct ScreenWrite {
  int page = 0;
  BiosPos pos;
  std::uint8_t ch = ' ';
  bool changed = true;  // The cell showed another character before.
  // The character the text had before it became a CP437 cell; 0 stands for
  // the cell's own glyph.
  char32_t source = 0;
};

struct Utterance {
  enum class Kind {
    Words,      // The text is words, said as such.
    Character,  // One character is said as itself: a key's echo, spelling.
  };
  Kind kind = Kind::Words;
  std::string text;  // It is UTF-8.
  friend bool operator==(const Utterance&, const Utterance&) = default;
};

// The voice behind the listener: a synthesizer, a command, a log.
class Speaker {
 public:
  virtual ~Speaker() = default;
  // The utterance is queued after everything said before and never dropped.
  virtual void Say(const Utterance& utterance) = 0;
  // A key was pressed: what is being said stops, what is queued is dropped.
  virtual void Cancel() = 0;
};

// Characters that carry no words: the end-of-line mark, box drawing,
// shades and blocks. They are heard as a gap between words.
bool IsSilentGlyph(std::uint8_t code);

class Listener {
 public:
  // Without a speaker nothing is heard, and nobody waits for speech.
  explicit Listener(Speaker* speaker = nullptr) : speaker_(speaker) {}

  bool on() const { return speaker_ != nullptr; }
  void SetSpeaker(Speaker* speaker);

  void Hear(const ScreenWrite& write, Hearing hearing);
  // These say a CP437 text that is not shown, and one character as itself;
  // each is an utterance of its own.
  void Say(std::string_view text);
  void SayCharacter(std::uint8_t code, char32_t source = 0);
  // At a pause or a key wait the utterance so far is said.
  void Cut();
  // A key was pressed: nothing heard so far is said any more, and what the
  // speaker is saying stops.
  void Silence();

 private:
  Speaker* speaker_ = nullptr;
  std::string utterance_;  // It is UTF-8.
  bool worthSaying_ = false;
  int page_ = -1;
  int row_ = -1;
  int nextColumn_ = 0;
};

// Hands a write to the PC's listener, if it has one, as its hearing says.
void Notice(Pc& pc, const ScreenWrite& write);

// While it lives, the screen writes on `pc` are heard as `hearing` says.
class HearingScope {
 public:
  HearingScope(Pc& pc, Hearing hearing);
  ~HearingScope();
  HearingScope(const HearingScope&) = delete;
  HearingScope& operator=(const HearingScope&) = delete;

 private:
  Pc& pc_;
  Hearing before_;
};

}  // namespace paglet
