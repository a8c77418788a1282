#pragma once
// The emulated PC on a real terminal, through ncursesw: page 0 of video
// memory drawn as CP437 glyphs in the DOS colours, the terminal's keys
// decoded into DOS key codes, the real clock, the bell for the speaker.
//
// The jobs live in files of their own: display.cpp draws, input.cpp reads
// keys, child_handover.cpp lends the terminal to a child, suspend.cpp stops
// PAGLET for the shell at Ctrl+Z, terminal_signals.cpp restores it on every
// way out, speakers.cpp chooses the speaker; this file starts curses and
// decides when to draw and when to read.

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include "pc/backend.h"
#include "pc/pc.h"
#include "terminal/display.h"
#include "terminal/input.h"
#include "terminal/screen_mapping.h"
#include "terminal/speakers.h"
#include "terminal/terminal_signals.h"

struct screen;  // This is curses' SCREEN.

namespace paglet {

struct TerminalOptions {
  bool noColor = false;       // NO_COLOR asks for the screen in monochrome.
  std::string speechCommand;  // The PAGLET_SPEECH setting.
  std::string punctuation;    // The PAGLET_PUNCTUATION setting.
};

// There is no terminal PAGLET can use; what() says why, in one line.
struct TerminalUnusable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class TerminalBackend : public Backend {
 public:
  // Takes over the terminal on standard input and output; throws
  // TerminalUnusable when there is none.
  explicit TerminalBackend(const TerminalOptions& options);
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  // No colours in the terminal, or NO_COLOR: the PC should report video
  // mode 7 before the program starts.
  bool monochrome() const { return display_.depth() == ColourDepth::Monochrome; }
  Listener* listener() override { return &listener_; }
  void Attach(const Video& video) override;
  Key PollKey() override;
  void ShowProgress() override;
  void WaitForKey() override;
  double TimeOfDay() override;
  void Sleep(double seconds) override;
  void SleepUntilKey(double seconds) override;
  void DropTypedKeys() override;
  void WaitForHost(int hostFd, short events, double seconds) override;
  void Tone(int frequency_hz, double ticks) override;
  int RunChild(const std::function<int()>& child) override;

 private:
  using Clock = std::chrono::steady_clock;

  void Draw();
  // Waits up to `timeout` (negative: for ever) for input or a resize, or
  // for `hostFd` to be ready for `events`, and takes in what came; true when
  // the host file is ready.
  bool ReadInput(std::chrono::milliseconds timeout, int hostFd = -1, short events = 0);
  void Pause(double seconds);
  // The time until the next decode deadline or the notice's end; negative
  // when there is neither.
  std::chrono::milliseconds UntilNextEvent() const;
  void TakeBackTerminal();
  // At Ctrl+Z, restores the terminal, stops PAGLET's process group and draws
  // the screen again once it continues (suspend.cpp).
  void Suspend();

  // Waits for a speaker's pipe to take more; false when a key came first.
  bool WaitForSpeaker(int fd);

  SpeakerChoice speaker_;
  Listener listener_;
  std::unique_ptr<TerminalSignals> signals_;
  ::screen* screen_ = nullptr;
  TerminalDisplay display_;
  TerminalInput input_;
  // Both are times on the coarse clock.
  std::chrono::nanoseconds lastDraw_{0};
  std::chrono::nanoseconds lastInputCheck_{0};
};

}  // namespace paglet
