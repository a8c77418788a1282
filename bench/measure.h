#pragma once
// What the benchmarks measure beside each other in one run: wall time and
// processor time (user and system, every thread), of a stretch of this
// process or of a command it runs, on the processors it is given, with the
// machine idle or every processor busy.

#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace bench {

struct Cost {
  double wall_s = 0;
  double cpu_s = 0;
};

inline double Seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

inline double ProcessorSeconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

// The cost of this process from construction to Stop: its threads must
// have ended by then to be counted.
class Stretch {
 public:
  Stretch() : wall_(std::chrono::steady_clock::now()), cpu_s_(ProcessorSeconds(RUSAGE_SELF)) {}
  Cost Stop() const {
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_).count(),
            ProcessorSeconds(RUSAGE_SELF) - cpu_s_};
  }

 private:
  std::chrono::steady_clock::time_point wall_;
  double cpu_s_ = 0;
};

// Runs `command` with sh, its output thrown away, and returns its cost;
// wall_s < 0 when it could not run.
inline Cost CommandCost(const std::string& command) {
  const std::string quiet = command + " > /dev/null";
  const char* argv[] = {"sh", "-c", quiet.c_str(), nullptr};
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  if (posix_spawn(&child, "/bin/sh", nullptr, nullptr, const_cast<char* const*>(argv), environ) !=
      0) {
    return {-1, -1};
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) return {-1, -1};
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
          Seconds(usage.ru_utime) + Seconds(usage.ru_stime)};
}

// The best of `rounds` runs of `measure`, by wall time.
template <class Measure>
Cost Best(int rounds, Measure measure) {
  Cost best{-1, -1};
  for (int round = 0; round < rounds; ++round) {
    const Cost cost = measure();
    if (cost.wall_s >= 0 && (best.wall_s < 0 || cost.wall_s < best.wall_s)) best = cost;
  }
  return best;
}

// This process, and what it starts, on the first `count` processors it
// may use, for as long as this lives.
class OnProcessors {
 public:
  explicit OnProcessors(int count) {
    sched_getaffinity(0, sizeof before_, &before_);
    cpu_set_t fewer;
    CPU_ZERO(&fewer);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < count; ++cpu) {
      if (!CPU_ISSET(cpu, &before_)) continue;
      CPU_SET(cpu, &fewer);
      ++taken;
    }
    sched_setaffinity(0, sizeof fewer, &fewer);
  }
  ~OnProcessors() { sched_setaffinity(0, sizeof before_, &before_); }
  OnProcessors(const OnProcessors&) = delete;
  OnProcessors& operator=(const OnProcessors&) = delete;

 private:
  cpu_set_t before_{};
};

// One spinning process per processor, for as long as this lives.
class BusyMachine {
 public:
  BusyMachine() {
    for (unsigned i = 0; i < std::thread::hardware_concurrency(); ++i) {
      const pid_t child = fork();
      if (child == 0) {
        volatile unsigned long spin = 0;
        while (true) spin = spin + 1;
      }
      children_.push_back(child);
    }
  }
  ~BusyMachine() {
    for (const pid_t child : children_) kill(child, SIGKILL);
    for (const pid_t child : children_) waitpid(child, nullptr, 0);
  }
  BusyMachine(const BusyMachine&) = delete;
  BusyMachine& operator=(const BusyMachine&) = delete;

 private:
  std::vector<pid_t> children_;
};

inline std::string Figure(double value, const char* unit) {
  char text[32];
  std::snprintf(text, sizeof text, value < 0 ? "-" : "%.3f %s", value, unit);
  return text;
}

inline std::string RatioText(double ours, double theirs) {
  char text[32];
  std::snprintf(text, sizeof text, ours < 0 || theirs <= 0 ? "-" : "%.2f", ours / theirs);
  return text;
}

// The header of a table of rows of Cost beside Cost.
inline void Header(const char* ours, const char* theirs) {
  std::printf("%-46s %10s %10s %10s %10s %6s %6s\n", "", ours, "", theirs, "", "ratio", "");
  std::printf("%-46s %10s %10s %10s %10s %6s %6s\n", "", "wall", "cpu", "wall", "cpu", "wall",
              "cpu");
}

inline void Row(const char* what, const Cost& ours, const Cost& theirs) {
  std::printf("%-46s %10s %10s %10s %10s %6s %6s\n", what, Figure(ours.wall_s, "s").c_str(),
              Figure(ours.cpu_s, "s").c_str(), Figure(theirs.wall_s, "s").c_str(),
              Figure(theirs.cpu_s, "s").c_str(), RatioText(ours.wall_s, theirs.wall_s).c_str(),
              RatioText(ours.cpu_s, theirs.cpu_s).c_str());
  std::fflush(stdout);
}

}  // namespace bench
