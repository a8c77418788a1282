#include "pc/child_groups.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>

namespace paglet {
namespace {

// Four devices and speech each need a group; the rest is room to spare.
constexpr std::size_t kMostGroups = 16;

static_assert(std::atomic<pid_t>::is_always_lock_free, "a signal handler reads the list");
std::array<std::atomic<pid_t>, kMostGroups> groups{};
std::atomic<pid_t> terminalChild{0};

// The generations below the terminal child that are hung up with it: the
// editor a shell runs and three more.
constexpr int kGenerations = 4;

// These build "/proc/PID/task/PID/children" without the library's
// formatting, which a signal handler may not use.
void AppendNumber(char*& at, pid_t value) noexcept {
  char digits[16];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  while (count > 0) *at++ = digits[--count];
}

void AppendText(char*& at, const char* text) noexcept {
  while (*text != 0) *at++ = *text++;
}

// Hangs up `pid` and, first, what it started, as the kernel lists them: a
// shell that runs the editor without exec leaves it a grandchild.
void HangUpWithDescendants(pid_t pid, int generation) noexcept {
  if (generation < kGenerations) {
    char path[64];
    char* at = path;
    AppendText(at, "/proc/");
    AppendNumber(at, pid);
    AppendText(at, "/task/");
    AppendNumber(at, pid);
    AppendText(at, "/children");
    *at = 0;
    char list[512];
    ssize_t got = -1;
    if (const int fd = open(path, O_RDONLY | O_CLOEXEC); fd >= 0) {
      got = read(fd, list, sizeof list - 1);
      close(fd);
    }
    pid_t child = 0;
    for (ssize_t i = 0; i < got; ++i) {
      if (list[i] >= '0' && list[i] <= '9') {
        child = child * 10 + (list[i] - '0');
      } else if (child > 0) {
        HangUpWithDescendants(child, generation + 1);
        child = 0;
      }
    }
    if (child > 0) HangUpWithDescendants(child, generation + 1);
  }
  kill(pid, SIGHUP);
  kill(pid, SIGTERM);
  kill(pid, SIGCONT);
}

}  // namespace

bool AdoptChildGroup(pid_t group) noexcept {
  if (group <= 0) return false;
  for (std::atomic<pid_t>& slot : groups) {
    pid_t empty = 0;
    if (slot.compare_exchange_strong(empty, group)) return true;
  }
  return false;
}

void ReleaseChildGroup(pid_t group) noexcept {
  if (group <= 0) return;
  pid_t child = group;
  if (terminalChild.compare_exchange_strong(child, 0)) return;
  for (std::atomic<pid_t>& slot : groups) {
    pid_t listed = group;
    if (slot.compare_exchange_strong(listed, 0)) return;
  }
}

void AdoptTerminalChild(pid_t pid) noexcept {
  if (pid > 0) terminalChild.store(pid);
}

pid_t TerminalChild() noexcept { return terminalChild.load(); }

void EndChildGroups() noexcept {
  const int saved = errno;
  if (const pid_t child = terminalChild.load(); child > 0) HangUpWithDescendants(child, 0);
  for (const std::atomic<pid_t>& slot : groups) {
    const pid_t group = slot.load();
    if (group <= 0) continue;
    kill(-group, SIGTERM);
    kill(-group, SIGCONT);  // A stopped command would not end.
    kill(group, SIGTERM);
  }
  errno = saved;
}

}  // namespace paglet
