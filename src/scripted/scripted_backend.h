#pragma once
// The back end of component tests and benchmarks: keys from a script, a
// virtual clock, recorded tones. When the script runs out and the program
// waits for a key, the run ends with InputClosed.

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/backend.h"
#include "pc/listener.h"

namespace paglet {

// A speaker that writes down what it is given: words as they are, a
// character said as itself in brackets ("[a]").
struct SpokenLog : Speaker {
  void Say(const Utterance& utterance) override;
  void Cancel() override { ++cancels; }
  std::vector<std::string> heard;
  int cancels = 0;  // The keys that cut the speech.
};

struct RecordedTone {
  int frequency_hz = 0;
  double ticks = 0;
  double at_s = 0;  // The time of day when it sounded.
};

class ScriptedBackend : public Backend {
 public:
  // A key already in the keyboard buffer: the next poll sees it.
  void TypeAhead(Key key);
  // A key pressed only once the program waits for input.
  void Press(Key key);
  // A key pressed only once the program waits on a host device that takes
  // no data (or, failing that, for a key): the user giving up on a printer.
  void PressWhileStuck(Key key);
  // A key pressed when the virtual clock reaches `at_s`, whatever the
  // program is doing then: polls see it from that time on, and a wait for a
  // key moves the clock on to it. Keys of the script come in its order.
  void PressAt(double at_s, Key key);
  // Presses each character of `chars` in turn, as Press does.
  void Type(std::string_view chars);
  // Does something to the world outside once the script reaches it:
  // at the first poll or wait after the key before it was taken (a file
  // that changes while it is viewed).
  void Then(std::function<void()> action);

  bool ScriptDone() const { return keys_.empty(); }
  // Someone listens from now on, and `spoken` is what they hear.
  void Listen() { listener_.SetSpeaker(&spoken); }

  Listener* listener() override { return &listener_; }

  void Attach(const Video&) override {}
  Key PollKey() override;
  void WaitForKey() override;
  double TimeOfDay() override;
  void ShowProgress() override {
    if (onProgress) onProgress();
  }
  void Sleep(double seconds) override;
  void SleepUntilKey(double seconds) override;
  void DropTypedKeys() override;
  void WaitForHost(int hostFd, short events, double seconds) override;
  void Tone(int frequency_hz, double ticks) override;
  int RunChild(const std::function<int()>& child) override;

  std::vector<RecordedTone> tones;
  int waits = 0;                     // How often the program waited for a key.
  int polls = 0;                     // How often it polled the keyboard.
  int hostWaits = 0;                 // How often it waited on a host device.
  double clock_s = 36000.0;          // It starts at 10:00 in the morning.
  std::function<void()> onProgress;  // A test looks here when progress is shown.
  std::function<void()> onTone;      // A test looks here as a tone sounds.
  SpokenLog spoken;

 private:
  struct Entry {
    Key key;
    bool ready = false;            // It was typed ahead, or released by a wait.
    bool whenStuck = false;        // A wait on a host device releases it too.
    double at_s = -1;              // The clock releases it at this time.
    std::function<void()> action;  // An action stands in the place of a key.
  };
  // Runs the actions that have come to the front of the script.
  void RunDueActions();
  // True when the key at the front has been pressed by now.
  bool FrontReady();
  std::deque<Entry> keys_;
  Listener listener_;
};

}  // namespace paglet
