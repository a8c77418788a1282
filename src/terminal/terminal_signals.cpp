#include "terminal/terminal_signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <stdexcept>

#include "pc/child_groups.h"

namespace paglet {
namespace {

// Every signal whose default action ends the program, apart from SIGKILL
// (which cannot be caught) and the real-time ones (below).
constexpr std::array kFatalSignals{SIGTERM, SIGHUP,  SIGINT,    SIGQUIT,   SIGSEGV, SIGABRT,
                                   SIGBUS,  SIGFPE,  SIGILL,    SIGTRAP,   SIGSYS,  SIGPIPE,
                                   SIGUSR1, SIGUSR2, SIGALRM,   SIGVTALRM, SIGPROF, SIGXCPU,
                                   SIGXFSZ, SIGIO,   SIGSTKFLT, SIGPWR};

template <typename Each>
void ForEachFatalSignal(Each each) {
  for (const int signal : kFatalSignals) each(signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) each(signal);
}

// A signal handler has no way to reach an object, so what it needs lives
// here, written before it is armed and only read afterwards.
struct RestoreState {
  int fd = -1;
  termios modes{};
  std::array<char, 512> reset{};
  std::size_t resetLength = 0;
  volatile sig_atomic_t armed = 0;
  volatile sig_atomic_t installed = 0;
  int resizeRead = -1;
  int resizeWrite = -1;
  std::array<struct sigaction, NSIG> previous{};
  struct sigaction previousResize {};
  std::terminate_handler previousTerminate = nullptr;
  bool atexitRegistered = false;
  // The terminal's foreground group as a child was handed the terminal.
  volatile pid_t childForeground = 0;
};

RestoreState state;

void RestoreNow() {
  if (!state.armed) return;
  state.armed = 0;
  std::size_t done = 0;
  while (done < state.resetLength) {
    const ssize_t n = write(state.fd, state.reset.data() + done, state.resetLength - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  tcsetattr(state.fd, TCSANOW, &state.modes);
}

// A job that an interactive shell started holds the terminal in a group
// of its own: it is hung up, and the terminal goes back to the group that
// had it before the child, so that the modes can be restored. The child
// itself, and what it started, EndChildGroups ends.
void HangUpTerminalJob() {
  sigset_t ttou;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  pthread_sigmask(SIG_BLOCK, &ttou, nullptr);
  const pid_t foreground = tcgetpgrp(state.fd);
  if (foreground > 0 && state.childForeground > 0 && foreground != state.childForeground) {
    kill(-foreground, SIGHUP);
    kill(-foreground, SIGCONT);
    tcsetpgrp(state.fd, state.childForeground);
  }
}

void OnFatalSignal(int signal) {
  if (TerminalChild() > 0) HangUpTerminalJob();
  RestoreNow();
  EndChildGroups();
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(signal, &dfl, nullptr);
  raise(signal);  // It is delivered, with its usual effect, once this handler returns.
}

void OnResize(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = write(state.resizeWrite, &byte, 1);
  errno = saved;
}

void OnExit() { RestoreNow(); }

void OnTerminate() {
  RestoreNow();
  if (state.previousTerminate) state.previousTerminate();
  std::abort();
}

void OnChildSignal(int) {}

}  // namespace

TerminalSignals::TerminalSignals(int fd) {
  if (state.installed) throw std::logic_error("terminal signals installed twice");
  state.fd = fd;
  tcgetattr(fd, &state.modes);
  int fds[2] = {-1, -1};
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("no pipe for resizes");
  state.resizeRead = fds[0];
  state.resizeWrite = fds[1];

  struct sigaction fatal {};
  fatal.sa_handler = OnFatalSignal;
  sigemptyset(&fatal.sa_mask);
  ForEachFatalSignal([&fatal](int signal) {
    sigaction(signal, &fatal, &state.previous[signal]);
    // A signal the user had ignored (nohup) stays ignored.
    if (state.previous[signal].sa_handler == SIG_IGN)
      sigaction(signal, &state.previous[signal], nullptr);
  });
  struct sigaction resize {};
  resize.sa_handler = OnResize;
  sigemptyset(&resize.sa_mask);
  resize.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &resize, &state.previousResize);

  state.previousTerminate = std::set_terminate(OnTerminate);
  if (!state.atexitRegistered) {
    state.atexitRegistered = std::atexit(OnExit) == 0;
  }
  state.installed = 1;
}

TerminalSignals::~TerminalSignals() {
  ForEachFatalSignal([](int signal) { sigaction(signal, &state.previous[signal], nullptr); });
  sigaction(SIGWINCH, &state.previousResize, nullptr);
  std::set_terminate(state.previousTerminate);
  RestoreNow();
  close(state.resizeRead);
  close(state.resizeWrite);
  state.resizeRead = state.resizeWrite = -1;
  state.installed = 0;
}

void TerminalSignals::Arm(std::string_view resetBytes) {
  state.armed = 0;
  state.resetLength = std::min(resetBytes.size(), state.reset.size());
  std::copy_n(resetBytes.begin(), state.resetLength, state.reset.begin());
  state.armed = 1;
}

void TerminalSignals::Disarm() { state.armed = 0; }

int TerminalSignals::resizeFd() const { return state.resizeRead; }

bool TerminalSignals::TakeResize() {
  std::array<char, 64> drain{};
  bool resized = false;
  while (read(state.resizeRead, drain.data(), drain.size()) > 0) resized = true;
  return resized;
}

TerminalSignals::ChildRun::ChildRun() {
  state.childForeground = tcgetpgrp(state.fd);
  // A handler, not SIG_IGN: an ignored signal would stay ignored in the
  // child after exec, a caught one goes back to its default there.
  struct sigaction pass {};
  pass.sa_handler = OnChildSignal;
  sigemptyset(&pass.sa_mask);
  pass.sa_flags = SA_RESTART;
  sigaction(SIGINT, &pass, &interrupt_);
  sigaction(SIGQUIT, &pass, &quit_);
}

TerminalSignals::ChildRun::~ChildRun() {
  state.childForeground = 0;
  sigaction(SIGINT, &interrupt_, nullptr);
  sigaction(SIGQUIT, &quit_, nullptr);
}

}  // namespace paglet
