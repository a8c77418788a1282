#include "terminal/terminal_backend.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstring>
#include <ctime>
#include <iostream>

#include "terminal/terminfo.h"

namespace paglet {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

constexpr nanoseconds kFrameInterval = milliseconds(16);  // It allows about 60 frames a second.
constexpr nanoseconds kInputInterval = milliseconds(4);

// The coarse clock costs no system call: PollKey may read it every time.
nanoseconds CheapNow() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  return std::chrono::seconds(ts.tv_sec) + nanoseconds(ts.tv_nsec);
}

}  // namespace

TerminalBackend::TerminalBackend(const TerminalOptions& options) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    throw TerminalUnusable("standard input and output must be a terminal");
  }
  if (const std::string problem = CursorPlacementProblem(); !problem.empty())
    throw TerminalUnusable(problem);
  std::setlocale(LC_CTYPE, "");
  const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;

  // Before curses changes the terminal modes, so that they can be restored.
  signals_ = std::make_unique<TerminalSignals>(STDOUT_FILENO);
  screen_ = newterm(nullptr, stdout, stdin);
  if (screen_ == nullptr) throw TerminalUnusable("the terminal cannot be set up");
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  typeahead(-1);  // Keys are read here, never by curses.
  leaveok(stdscr, FALSE);
  display_.Start(options.noColor, utf8);

  // CAN first: a signal may come in the middle of an escape sequence that
  // curses was writing, and CAN ends it, so the reset is read from its start.
  std::string reset = "\x18";
  for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"})
    reset += WithoutPadding(Capability(name));
  reset += display_.cursorStyleReset();
  signals_->Arm(reset);
  erase();

  speaker_ = ChooseSpeaker(options.speechCommand, options.punctuation,
                           [this](int fd) { return WaitForSpeaker(fd); });
  listener_.SetSpeaker(speaker_.speaker.get());
  if (!speaker_.trouble.empty()) beep();
}

TerminalBackend::~TerminalBackend() {
  listener_.Cut();
  display_.LeaveCursorStyle();
  endwin();
  signals_->Disarm();
  delscreen(screen_);
  if (!speaker_.trouble.empty()) std::cerr << "paglet: " << speaker_.trouble << '\n';
}

void TerminalBackend::Attach(const Video& video) { display_.Attach(video); }

Key TerminalBackend::PollKey() {
  const nanoseconds now = CheapNow();
  if (input_.empty() && now - lastInputCheck_ >= kInputInterval) {
    lastInputCheck_ = now;
    ReadInput(milliseconds(0));
  }
  if (now - lastDraw_ >= kFrameInterval) Draw();
  if (input_.empty()) return {};
  // What the program writes from now on answers the key: a typed-ahead key
  // is not heard as part of what came before it.
  listener_.Cut();
  return input_.Take();
}

void TerminalBackend::ShowProgress() {
  if (CheapNow() - lastDraw_ >= kFrameInterval) Draw();
}

void TerminalBackend::WaitForKey() {
  listener_.Cut();
  Draw();
  while (input_.empty()) {
    if (input_.closed()) throw InputClosed();
    const bool noticeWasShowing = display_.noticeShowing();
    ReadInput(UntilNextEvent());
    if (noticeWasShowing) Draw();
  }
}

double TerminalBackend::TimeOfDay() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  localtime_r(&ts.tv_sec, &local);
  const double seconds =
      local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + ts.tv_nsec / 1e9;
  return std::floor(seconds * kTicksPerSecond) / kTicksPerSecond;
}

void TerminalBackend::Sleep(double seconds) {
  listener_.Cut();
  Draw();
  Pause(seconds);
}

void TerminalBackend::SleepUntilKey(double seconds) { WaitForHost(-1, 0, seconds); }

void TerminalBackend::DropTypedKeys() {
  Draw();
  if (input_.Drop()) listener_.Silence();
}

void TerminalBackend::WaitForHost(int hostFd, short events, double seconds) {
  listener_.Cut();
  Draw();
  const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                   std::chrono::duration<double>(seconds));
  // A terminal that has gone leaves the host file and the time to wait on.
  while (input_.empty()) {
    const Clock::time_point now = Clock::now();
    if (now >= end) return;
    milliseconds wait = std::chrono::ceil<milliseconds>(end - now);
    const milliseconds next = UntilNextEvent();
    if (next.count() >= 0) wait = std::min(wait, next);
    if (ReadInput(wait, hostFd, events)) return;
  }
}

void TerminalBackend::Tone(int, double ticks) {
  Draw();
  beep();
  Pause(ticks / kTicksPerSecond);
}

void TerminalBackend::Draw() {
  lastDraw_ = CheapNow();
  display_.Draw();
}

std::chrono::milliseconds TerminalBackend::UntilNextEvent() const {
  const Clock::time_point now = Clock::now();
  milliseconds wait(-1);
  auto sooner = [&](Clock::time_point at) {
    const auto left = std::chrono::ceil<milliseconds>(std::max(at - now, Clock::duration::zero()));
    if (wait.count() < 0 || left < wait) wait = left;
  };
  if (const auto deadline = input_.decodeDeadline()) sooner(*deadline);
  if (display_.noticeShowing()) sooner(display_.noticeUntil());
  return wait;
}

bool TerminalBackend::ReadInput(milliseconds timeout, int hostFd, short events) {
  const TerminalInput::Arrived arrived = input_.Read(timeout, signals_->resizeFd(), hostFd, events);
  if (input_.TakeSuspend()) Suspend();
  if (arrived.resized && signals_->TakeResize()) display_.Redraw();
  if (arrived.keys) {
    display_.EndNotice();
    listener_.Silence();
  }
  return arrived.host;
}

bool TerminalBackend::WaitForSpeaker(int fd) {
  // A pipe that stays full still lets the screen be drawn and keys be read.
  Draw();
  while (input_.empty()) {
    if (input_.closed()) return false;
    if (ReadInput(UntilNextEvent(), fd, POLLOUT)) return input_.empty();
  }
  return false;
}

void TerminalBackend::Pause(double seconds) {
  const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                   std::chrono::duration<double>(seconds));
  for (;;) {
    const Clock::time_point now = Clock::now();
    if (now >= end) return;
    milliseconds wait = std::chrono::ceil<milliseconds>(end - now);
    const milliseconds next = UntilNextEvent();
    if (next.count() >= 0) wait = std::min(wait, next);
    ReadInput(wait);
  }
}

}  // namespace paglet
