#pragma once
// The seam between the emulated PC and whatever stands behind it: a real
// terminal, or a test script.

#include <functional>
#include <stdexcept>

#include "pc/keys.h"
#include "pc/listener.h"
#include "pc/video.h"

namespace paglet {

// No key will ever arrive again (the script ran out, the terminal went
// away): the program ends cleanly.
struct InputClosed : std::runtime_error {
  InputClosed() : std::runtime_error("input closed") {}
};

class Backend {
 public:
  virtual ~Backend() = default;

  // What hears the screen for the user, if anything does.
  virtual Listener* listener() { return nullptr; }

  // Called once, before anything else, with the memory to show.
  virtual void Attach(const Video& video) = 0;

  // Returns the next key waiting, or at once no key when none is. It is
  // called while output streams, so it must be cheap; a back end may draw
  // here when a frame is due.
  virtual Key PollKey() = 0;

  // The program has nothing to do until a key arrives: show the screen and
  // block without using the CPU. It may throw InputClosed.
  virtual void WaitForKey() = 0;

  // Returns the seconds since midnight, at the timer's resolution (18.2
  // ticks a second).
  virtual double TimeOfDay() = 0;

  // The program is busy without polling keys and has written progress
  // worth seeing: a back end may draw here when a frame is due. It must be
  // cheap.
  virtual void ShowProgress() {}

  // The program waits for the clock: show the screen and let about
  // `seconds` pass.
  virtual void Sleep(double seconds) = 0;

  // As Sleep, but a key ends the wait as soon as it arrives.
  virtual void SleepUntilKey(double seconds) = 0;

  // Shows the screen, then throws away every key typed so far, those the
  // back end holds and those still on their way from the keyboard.
  virtual void DropTypedKeys() = 0;

  // The program waits on a host file (a printer that takes no data yet, a
  // printer command that has not ended): show the screen and block without
  // using the CPU until `hostFd` is ready for the poll(2) `events`, a key
  // is waiting, or about `seconds` have passed. A negative `hostFd` waits
  // for a key or the time only.
  virtual void WaitForHost(int hostFd, short events, double seconds) = 0;

  // Sounds a speaker tone and returns when the tone has ended.
  virtual void Tone(int frequency_hz, double ticks) = 0;

  // Hands the terminal to a child process for the run of `child` and takes
  // it back afterwards; returns what `child` returns.
  virtual int RunChild(const std::function<int()>& child) = 0;
};

}  // namespace paglet
