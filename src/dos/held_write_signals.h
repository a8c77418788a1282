#pragma once
// Writes that the host would answer with a signal.

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <ctime>
#include <initializer_list>

namespace paglet {

// A write to a command that has gone, or past the host's file-size limit,
// would end PAGLET by a signal: held back, the write fails with EPIPE or
// EFBIG instead.
class HeldWriteSignals {
 public:
  HeldWriteSignals() {
    sigemptyset(&held_);
    sigaddset(&held_, SIGPIPE);
    sigaddset(&held_, SIGXFSZ);
    pthread_sigmask(SIG_BLOCK, &held_, &previous_);
  }
  ~HeldWriteSignals() {
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    sigset_t fromOutside;
    sigemptyset(&fromOutside);
    for (const int signal : {SIGPIPE, SIGXFSZ}) {
      if (!sigismember(&pending, signal) || sigismember(&previous_, signal)) continue;
      sigset_t one;
      sigemptyset(&one);
      sigaddset(&one, signal);
      const timespec now{};
      siginfo_t info{};
      // The write's own signal comes from this process; one sent by
      // another (kill) is not PAGLET's to drop.
      if (sigtimedwait(&one, &info, &now) == signal && info.si_pid != getpid())
        sigaddset(&fromOutside, signal);
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    for (const int signal : {SIGPIPE, SIGXFSZ}) {
      if (sigismember(&fromOutside, signal)) raise(signal);
    }
  }
  HeldWriteSignals(const HeldWriteSignals&) = delete;
  HeldWriteSignals& operator=(const HeldWriteSignals&) = delete;

 private:
  sigset_t held_{};
  sigset_t previous_{};
};

}  // namespace paglet
