#include "dos/host_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "pc/child_groups.h"

extern char** environ;

namespace paglet {
namespace {

struct SpawnSetup {
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  posix_spawn_file_actions_t actions{};
  posix_spawnattr_t attributes{};
};

bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

StartedProcess StartProcess(const std::vector<std::string>& argv, const ChildIo& io) {
  SpawnSetup setup;
  if (io.stdinFd >= 0) posix_spawn_file_actions_adddup2(&setup.actions, io.stdinFd, STDIN_FILENO);
  if (io.quietOutput) {
    posix_spawn_file_actions_addopen(&setup.actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&setup.actions, STDOUT_FILENO, STDERR_FILENO);
  }
  sigset_t all;
  sigfillset(&all);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&setup.attributes, &all);
  posix_spawnattr_setsigmask(&setup.attributes, &none);
  short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
  if (io.endsWithProgram) {
    posix_spawnattr_setpgroup(&setup.attributes, 0);
    flags |= POSIX_SPAWN_SETPGROUP;
  }
  posix_spawnattr_setflags(&setup.attributes, flags);

  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  // No signal between the start and the listing: the child would be left
  // running.
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &all, &before);
  StartedProcess started;
  const int result =
      posix_spawn(&started.pid, args[0], &setup.actions, &setup.attributes, args.data(), environ);
  if (result != 0) {
    started.pid = -1;
    started.hostError = result;
  } else if (io.endsWithProgram) {
    AdoptChildGroup(started.pid);
  } else if (io.holdsTerminal) {
    AdoptTerminalChild(started.pid);
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return started;
}

namespace {

ProcessEnd EndOf(int status) {
  if (WIFEXITED(status)) return {WEXITSTATUS(status), 0};
  if (WIFSIGNALED(status)) return {128 + WTERMSIG(status), WTERMSIG(status)};
  return {};
}

// True once the child has ended, leaving it to be waited for; a child that
// cannot be looked at counts as ended.
bool HasEnded(pid_t pid) {
  siginfo_t info{};
  if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return true;
  return info.si_pid == pid;
}

constexpr auto kGraceToEnd = std::chrono::milliseconds(500);
constexpr auto kGraceStep = std::chrono::milliseconds(10);

}  // namespace

ProcessEnd WaitProcessEnd(pid_t pid) {
  // The child is seen ended but not yet reaped, so that its number cannot
  // have gone to another process while it is still listed.
  siginfo_t ended{};
  while (waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOWAIT) < 0) {
    if (errno != EINTR) break;
  }
  ReleaseChildGroup(pid);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return {};
  }
  return EndOf(status);
}

int WaitProcess(pid_t pid) { return WaitProcessEnd(pid).status; }

std::optional<int> ProcessEnded(pid_t pid) {
  if (!HasEnded(pid)) return std::nullopt;
  return WaitProcess(pid);
}

void EndProcessGroup(pid_t pid) {
  // A stopped command hears nothing until it is continued.
  kill(-pid, SIGTERM);
  kill(-pid, SIGCONT);
  const auto until = std::chrono::steady_clock::now() + kGraceToEnd;
  while (std::chrono::steady_clock::now() < until && !HasEnded(pid))
    std::this_thread::sleep_for(kGraceStep);
  // What it started may still run in its group. Not yet waited for, the
  // child keeps its number, so the group cannot be another's meanwhile.
  kill(-pid, SIGKILL);
  WaitProcess(pid);
}

std::string FindHostProgram(const std::string& name, const std::string& searchPath) {
  if (name.empty()) return {};
  if (name.find('/') != std::string::npos) return IsExecutableFile(name) ? name : std::string{};
  std::size_t start = 0;
  while (start <= searchPath.size()) {
    std::size_t end = searchPath.find(':', start);
    if (end == std::string::npos) end = searchPath.size();
    const std::string folder = end > start ? searchPath.substr(start, end - start) : ".";
    const std::string candidate = folder + '/' + name;
    if (IsExecutableFile(candidate)) return candidate;
    start = end + 1;
  }
  return {};
}

}  // namespace paglet
