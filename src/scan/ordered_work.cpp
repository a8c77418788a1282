/*
 * Counts the processors in this process's affinity mask, or else the hardware threads, possibly 0.
 */
#include "scan/ordered_work.h"

#if defined(__linux__)
#include <sched.h>
#endif

namespace paglet {

int UsableProcessors() {
#if defined(__linux__)
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
#endif
  return static_cast<int>(std::thread::hardware_concurrency());
}

}  // namespace paglet
