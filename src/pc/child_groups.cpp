#include "pc/child_groups.h"

#include <signal.h>

#include <array>
#include <atomic>
#include <cerrno>

namespace paglet {
namespace {

constexpr std::size_t kMostGroups = 16;  // four devices, speech, and room to spare

static_assert(std::atomic<pid_t>::is_always_lock_free, "a signal handler reads the list");
std::array<std::atomic<pid_t>, kMostGroups> groups{};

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
  for (std::atomic<pid_t>& slot : groups) {
    pid_t listed = group;
    if (slot.compare_exchange_strong(listed, 0)) return;
  }
}

void EndChildGroups() noexcept {
  const int saved = errno;
  for (const std::atomic<pid_t>& slot : groups) {
    const pid_t group = slot.load();
    if (group <= 0) continue;
    kill(-group, SIGTERM);
    kill(-group, SIGCONT);  // a stopped command could not end
    kill(group, SIGTERM);
  }
  errno = saved;
}

}  // namespace paglet
