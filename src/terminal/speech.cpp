#include "terminal/speech.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>

#include "pc/cp437.h"

namespace paglet {
namespace {

// Below PIPE_BUF, so that a line goes into the pipe whole or not at all.
constexpr std::size_t kLongestUtterance = 2048;
constexpr auto kGoodbye = std::chrono::milliseconds(300);
constexpr auto kReapStep = std::chrono::milliseconds(5);

// Waits up to `limit` for the child to end; true when it has.
bool Reap(pid_t child, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    const pid_t done = waitpid(child, nullptr, WNOHANG);
    if (done == child || (done < 0 && errno != EINTR)) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    const timespec step{0, std::chrono::nanoseconds(kReapStep).count()};
    nanosleep(&step, nullptr);
  }
}

}  // namespace

Speech::Speech(std::string_view command) {
  if (command.find_first_not_of(' ') == std::string_view::npos) return;
  const std::string line(command);
  int fds[2] = {-1, -1};
  if (pipe2(fds, O_CLOEXEC) != 0) return;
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
    execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[0]);
  if (pid < 0) {
    close(fds[1]);
    return;
  }
  fcntl(fds[1], F_SETFL, O_NONBLOCK);
  pipe_ = fds[1];
  child_ = pid;
}

Speech::~Speech() {
  Cut();
  if (pipe_ >= 0) close(pipe_);
  if (child_ <= 0) return;
  if (Reap(child_, kGoodbye)) return;
  kill(-child_, SIGTERM);
  if (Reap(child_, kGoodbye)) return;
  kill(-child_, SIGKILL);
  waitpid(child_, nullptr, 0);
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
  AppendUtf8(utterance_, Cp437Glyph(write.ch));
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

void Speech::Say(std::string_view text) {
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
  if (n < 0 && error == EPIPE) {
    const timespec now{0, 0};
    sigtimedwait(&pipeSignal, nullptr, &now);
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  if (n < 0 && error != EAGAIN) {
    close(pipe_);
    pipe_ = -1;
  }
}

}  // namespace paglet
