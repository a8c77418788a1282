#include "terminal/speech.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>

#include "pc/child_groups.h"
#include "pc/cp437.h"

namespace paglet {
namespace {

// Below PIPE_BUF, so that a line goes into the pipe whole or not at all.
constexpr std::size_t kLongestUtterance = 2048;
constexpr auto kGoodbye = std::chrono::milliseconds(300);
constexpr auto kReapStep = std::chrono::milliseconds(5);
constexpr std::uint8_t kEndOfLineMark = 254;

// Waits up to `limit` for the child to end; true when it has.
bool WaitForEnd(pid_t child, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    const pid_t done = waitpid(child, nullptr, WNOHANG);
    if (done == child || (done < 0 && errno != EINTR)) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    const timespec step{0, std::chrono::nanoseconds(kReapStep).count()};
    nanosleep(&step, nullptr);
  }
}

void Stop(pid_t child, int signal) {
  kill(-child, signal);
  kill(child, signal);  // it may not have made its session yet
}

}  // namespace

bool IsSilentGlyph(std::uint8_t code) {
  return (code >= 0xB0 && code <= 0xDF) || code == kEndOfLineMark;
}

Speech::Speech(std::string_view command) {
  if (command.find_first_not_of(' ') == std::string_view::npos) return;
  command_ = command;
  if (!Start()) command_.clear();
}

bool Speech::Start() {
  Reap(false);
  int fds[2] = {-1, -1};
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  // No signal between the start and the listing: the command would be left
  // running.
  sigset_t all;
  sigfillset(&all);
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &all, &before);
  const pid_t pid = fork();
  if (pid == 0) {
    // Its own session: it never sees the terminal or its signals.
    setsid();
    dup2(fds[0], STDIN_FILENO);
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDOUT_FILENO);
    dup2(devNull, STDERR_FILENO);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execl("/bin/sh", "sh", "-c", command_.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid > 0) AdoptChildGroup(pid);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  close(fds[0]);
  if (pid < 0) {
    close(fds[1]);
    return false;
  }
  fcntl(fds[1], F_SETFL, O_NONBLOCK);
  pipe_ = fds[1];
  child_ = pid;
  spoken_ = false;
  return true;
}

Speech::~Speech() {
  Cut();
  if (pipe_ >= 0) close(pipe_);
  if (child_ > 0) {
    if (!WaitForEnd(child_, kGoodbye)) {
      Stop(child_, SIGTERM);
      if (!WaitForEnd(child_, kGoodbye)) {
        Stop(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
      }
    }
    ReleaseChildGroup(child_);
  }
  Reap(true);
}

void Speech::Hear(const BiosWrite& write) {
  if (!on()) return;
  if (write.page != page_ || write.pos.row != row_) {
    Cut();
    page_ = write.page;
    row_ = write.pos.row;
  }
  // Every code as its glyph, so that no control character (a line feed
  // least of all) reaches the command.
  AppendUtf8(utterance_, IsSilentGlyph(write.ch) ? U' ' : Cp437Glyph(write.ch));
  if (utterance_.size() >= kLongestUtterance) Cut();
}

void Speech::Cut() {
  const std::size_t first = utterance_.find_first_not_of(' ');
  if (first != std::string::npos && on()) {
    const std::size_t last = utterance_.find_last_not_of(' ');
    Say(std::string_view(utterance_).substr(first, last - first + 1));
  }
  utterance_.clear();
}

void Speech::Silence() {
  utterance_.clear();
  page_ = row_ = -1;
  Reap(false);
  if (!spoken_ || child_ <= 0) return;
  // Whatever is still in the pipe goes with the command that would say it.
  if (pipe_ >= 0) close(pipe_);
  pipe_ = -1;
  Stop(child_, SIGTERM);
  stopping_.push_back({child_, std::chrono::steady_clock::now() + kGoodbye});
  child_ = -1;
}

void Speech::Reap(bool wait) {
  std::erase_if(stopping_, [wait](const Stopping& s) {
    bool ended = WaitForEnd(s.child, wait ? kGoodbye : std::chrono::milliseconds(0));
    if (!ended && (wait || std::chrono::steady_clock::now() >= s.killAt)) {
      // One that will not stop would hold its place among the child groups.
      Stop(s.child, SIGKILL);
      ended = wait && waitpid(s.child, nullptr, 0) == s.child;
    }
    if (ended) ReleaseChildGroup(s.child);
    return ended;
  });
}

void Speech::Say(std::string_view text) {
  if (pipe_ < 0 && !Start()) {
    command_.clear();
    return;
  }
  std::string line(text);
  line += '\n';
  // A command that has gone away must not end PAGLET with SIGPIPE. The
  // signal is held back for this write only: ignoring it for the whole
  // process would leave it ignored in every program PAGLET runs.
  sigset_t pipeSignal;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
  ssize_t n = -1;
  do {
    n = write(pipe_, line.data(), line.size());
  } while (n < 0 && errno == EINTR);
  const int error = errno;
  bool fromOutside = false;
  if (n < 0 && error == EPIPE) {
    const timespec now{0, 0};
    siginfo_t info{};
    // One sent by another process (kill) is not the write's to drop.
    fromOutside = sigtimedwait(&pipeSignal, &info, &now) == SIGPIPE && info.si_pid != getpid();
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  if (fromOutside) raise(SIGPIPE);
  if (n > 0) spoken_ = true;
  if (n < 0 && error != EAGAIN) {
    close(pipe_);
    pipe_ = -1;
    command_.clear();
  }
}

}  // namespace paglet
