#include "terminal/speech.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <utility>

#include "pc/child_groups.h"

namespace paglet {
namespace {

// A line stays below PIPE_BUF, so that it goes into the pipe whole or not at
// all.
constexpr std::size_t kLongestUtterance = 2048;
constexpr auto kGoodbye = std::chrono::milliseconds(300);
constexpr auto kReapStep = std::chrono::milliseconds(5);
constexpr std::string_view kSpace = "space";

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
  kill(child, signal);  // It may not have made its session yet.
}

}  // namespace

SpeechCommand::SpeechCommand(std::string_view command, WaitForRoom waitForRoom)
    : waitForRoom_(std::move(waitForRoom)) {
  if (command.find_first_not_of(' ') == std::string_view::npos) return;
  command_ = command;
  if (!Start()) command_.clear();
}

bool SpeechCommand::Start() {
  Reap(false);
  int fds[2] = {-1, -1};
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  // No signal may come between the fork and the command's listing among the
  // child groups, or the command could be left running.
  sigset_t all;
  sigfillset(&all);
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &all, &before);
  const pid_t pid = fork();
  if (pid == 0) {
    // In a session of its own the command never sees the terminal or its
    // signals.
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

SpeechCommand::~SpeechCommand() {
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

void SpeechCommand::Cancel() {
  Reap(false);
  if (!spoken_ || child_ <= 0) return;
  // Whatever is still in the pipe goes with the command that would say it.
  if (pipe_ >= 0) close(pipe_);
  pipe_ = -1;
  Stop(child_, SIGTERM);
  stopping_.push_back({child_, std::chrono::steady_clock::now() + kGoodbye});
  child_ = -1;
}

void SpeechCommand::Reap(bool wait) {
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

void SpeechCommand::TurnOff() {
  if (pipe_ >= 0) close(pipe_);
  pipe_ = -1;
  command_.clear();
}

void SpeechCommand::Say(const Utterance& utterance) {
  if (!on()) return;
  if (pipe_ < 0 && !Start()) {
    command_.clear();
    return;
  }
  // A blank said as a character would be an empty line.
  const bool blank = utterance.kind == Utterance::Kind::Character && utterance.text == " ";
  std::string line = blank ? std::string(kSpace) : utterance.text;
  if (line.size() > kLongestUtterance) {
    std::size_t keep = kLongestUtterance;
    while (keep > 0 && (static_cast<unsigned char>(line[keep]) & 0xC0) == 0x80) --keep;
    line.resize(keep);
  }
  line += '\n';
  for (;;) {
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
    if (n > 0) {
      spoken_ = true;
      return;
    }
    if (n == 0 || error != EAGAIN) {
      TurnOff();
      return;
    }
    // The command is behind: wait for it, unless a key cancels it first.
    const int fd = pipe_;
    if (!WaitedForRoom(fd) || pipe_ != fd) return;
  }
}

bool SpeechCommand::WaitedForRoom(int fd) {
  if (waitForRoom_) return waitForRoom_(fd);
  pollfd out{fd, POLLOUT, 0};
  while (poll(&out, 1, -1) < 0 && errno == EINTR) {
  }
  return true;
}

}  // namespace paglet
