// The page rule at speed: generates its files in the temporary folder,
// warms the cache and prints one table of figures measured in the same run,
// wall time and processor time beside those of wc -l or grep, on every
// processor, on two, and with every processor busy.
//   layout_bench            the 1 GiB log, empty lines, a long last line
//   layout_bench --8gb      also an 8 GB log
// The files (about 3.6 GB, 12 GB with --8gb) stay in the temporary
// folder's paglet-bench/ for the next run.
// Each PAGLET figure comes from a child process of its own, so that its
// peak memory (VmHWM) and processor time are its own: Ctrl+PgDn on the
// scripted back end, from the key to the last page written; a search for a
// text the file does not hold, from the Enter of the case question to
// "String Not Found".

#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "generated_file.h"
#include "measure.h"
#include "program/make_paglet.h"
#include "program/step_loop.h"
#include "scripted/scripted_backend.h"
#include "viewer/open_viewed_file.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr int kRounds = 3;  // The best of them is reported.
constexpr std::int64_t kMiB = 1 << 20;
constexpr const char* kAbsentText = "kestrel-fault";

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Writes a log of time stamps, levels and words; one line in six holds
// tabs, one in twenty runs past the screen's width.
void GenerateLog(const fs::path& file, std::int64_t bytes) {
  std::mt19937 random(7);
  std::ofstream out(file, std::ios::binary);
  std::string block;
  static const char* const kLevels[] = {"INFO", "WARN", "DEBUG", "ERROR"};
  std::int64_t written = 0;
  while (written < bytes) {
    block.clear();
    while (block.size() < static_cast<std::size_t>(kMiB)) {
      const unsigned shape = random() % 100;
      const bool tabs = shape < 16;
      block += "2026-12-23 10:" + std::to_string(10 + random() % 50) + ":" +
               std::to_string(10 + random() % 50) + (tabs ? "\t" : " ") + kLevels[random() % 4] +
               (tabs ? "\t" : " ");
      const unsigned length = shape >= 95 ? 100 + random() % 200 : 20 + random() % 50;
      const std::size_t start = block.size();
      while (block.size() - start < length) {
        block.append(1 + random() % 9, static_cast<char>('a' + random() % 26));
        block += tabs && random() % 4 == 0 ? '\t' : ' ';
      }
      block += '\n';
    }
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
    written += static_cast<std::int64_t>(block.size());
  }
}

void GenerateEmptyLines(const fs::path& file, std::int64_t bytes) {
  std::ofstream out(file, std::ios::binary);
  const std::string block(static_cast<std::size_t>(kMiB), '\n');
  for (std::int64_t written = 0; written < bytes; written += kMiB) out << block;
}

// Writes some short lines, then one of `bytes` words without a line end.
void GenerateLongLastLine(const fs::path& file, std::int64_t bytes) {
  std::ofstream out(file, std::ios::binary);
  for (int i = 0; i < 100; ++i) out << "line " << i << "\n";
  std::string words;
  while (words.size() < static_cast<std::size_t>(kMiB)) words += "word and word ";
  for (std::int64_t written = 0; written < bytes; written += kMiB) out << words;
}

fs::path Ready(const std::string& name, std::int64_t bytes,
               void (*generate)(const fs::path&, std::int64_t)) {
  const fs::path file = bench::GeneratedFile(fs::path("paglet-bench") / name, bytes, generate);
  // Warm the cache.
  std::ifstream in(file, std::ios::binary);
  std::vector<char> block(kMiB);
  while (in.read(block.data(), kMiB)) {
  }
  if (in.bad()) std::fprintf(stderr, "could not read %s\n", file.c_str());
  return file;
}

std::int64_t PeakMemory_KiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atoll(line.c_str() + 6);
  }
  return -1;
}

// PAGLET runs on the scripted back end up to the first page's command wait.
struct ScriptedViewer {
  explicit ScriptedViewer(const fs::path& file) {
    host.drives[2] = "/";
    owned = paglet::MakePaglet(pc, host, "");
    p().program.fileSpec = file.string();
    step = paglet::OpenViewedFile(p());
    while (step != paglet::Step::CommandWait) step = paglet::RunStep(p(), step);
  }
  paglet::Paglet& p() { return *owned; }

  paglet::ScriptedBackend keys;
  paglet::Pc pc{keys};
  paglet::HostSettings host;
  std::unique_ptr<paglet::Paglet> owned;
  paglet::Step step = paglet::Step::CommandWait;
};

// The child presses Ctrl+PgDn, then prints "seconds cpu_seconds page
// peak_KiB" on standard output.
int ScanChild(const fs::path& file) {
  ScriptedViewer v(file);
  v.keys.Press(paglet::keys::kCtrlPgDn);
  const bench::Stretch stretch;
  try {
    while (v.step != paglet::Step::End) v.step = paglet::RunStep(v.p(), v.step);
  } catch (const paglet::InputClosed&) {
    // The wait at the last page: the script has run out.
  }
  const bench::Cost cost = stretch.Stop();
  std::printf("%.6f %.6f %d %lld\n", cost.wall_s, cost.cpu_s, v.p().view.pageIndex + 1,
              static_cast<long long>(PeakMemory_KiB()));
  return 0;
}

// The child searches for a text the file does not hold, with the end of the
// file known first (Ctrl+PgDn and Ctrl+PgUp, outside the time) or not, and
// prints "seconds cpu_seconds page" on standard output.
int SearchChild(const fs::path& file, bool endKnown) {
  ScriptedViewer v(file);
  if (endKnown) {
    v.keys.Press(paglet::keys::kCtrlPgDn);
    v.keys.Press(paglet::keys::kCtrlPgUp);
    try {
      while (v.step != paglet::Step::End) v.step = paglet::RunStep(v.p(), v.step);
    } catch (const paglet::InputClosed&) {
      // At the first page again.
    }
  }
  v.keys.Press(paglet::Key::Character('>'));
  v.keys.Type(kAbsentText);
  v.keys.Press(paglet::keys::kEnter);
  v.keys.Press(paglet::keys::kEnter);
  const bench::Stretch stretch;
  try {
    for (v.step = paglet::Step::CommandWait; v.step != paglet::Step::End;) {
      v.step = paglet::RunStep(v.p(), v.step);
    }
  } catch (const paglet::InputClosed&) {
    // The wait after "String Not Found": the script has run out.
  }
  const bench::Cost cost = stretch.Stop();
  std::printf("%.6f %.6f %d\n", cost.wall_s, cost.cpu_s, v.p().view.pageIndex + 1);
  return 0;
}

// The child writes pages in non-stop mode and prints "pages_per_s" on
// standard output.
int NonStopChild(const fs::path& file, int pages) {
  ScriptedViewer v(file);
  v.p().settings.nonStop = true;
  const Clock::time_point start = Clock::now();
  int written = 0;
  paglet::Step step = paglet::Step::NextPage;
  while (written < pages && step != paglet::Step::End) {
    step = paglet::RunStep(v.p(), step);
    if (step == paglet::Step::CommandWait) ++written;
  }
  std::printf("%.1f\n", written / Since(start));
  return 0;
}

std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    pclose(pipe);
  }
  return out;
}

struct ScanFigures {
  bench::Cost cost{-1, -1};
  int page = 0;
  double peak_MiB = 0;
};

std::string Self() { return "/proc/" + std::to_string(getpid()) + "/exe"; }

ScanFigures Scan(const fs::path& file) {
  ScanFigures best;
  for (int round = 0; round < kRounds; ++round) {
    ScanFigures f;
    long long peak = 0;
    const std::string out = Output(Self() + " --scan '" + file.string() + "'");
    if (std::sscanf(out.c_str(), "%lf %lf %d %lld", &f.cost.wall_s, &f.cost.cpu_s, &f.page,
                    &peak) != 4) {
      return {};
    }
    f.peak_MiB = static_cast<double>(peak) / 1024;
    if (round == 0 || f.cost.wall_s < best.cost.wall_s) best = f;
  }
  return best;
}

bench::Cost Search(const fs::path& file, bool endKnown) {
  return bench::Best(kRounds, [&] {
    bench::Cost cost{-1, -1};
    int page = 0;
    const std::string out =
        Output(Self() + " --search '" + file.string() + "' " + (endKnown ? "known" : "unknown"));
    if (std::sscanf(out.c_str(), "%lf %lf %d", &cost.wall_s, &cost.cpu_s, &page) != 3) {
      return bench::Cost{-1, -1};
    }
    return cost;
  });
}

bench::Cost WordCount(const fs::path& file) {
  return bench::Best(kRounds,
                     [&] { return bench::CommandCost("wc -l < '" + file.string() + "'"); });
}

bench::Cost Grep(const fs::path& file) {
  return bench::Best(kRounds, [&] {
    return bench::CommandCost(std::string("grep -F -i -c ") + kAbsentText + " '" + file.string() +
                              "'");
  });
}

// The scan beside wc -l and the search beside grep, each pair measured
// one after the other under the same conditions.
void TimeRows(const char* scan, const char* search, const fs::path& log, bool withScanFirst) {
  bench::Row(scan, Scan(log).cost, WordCount(log));
  const bench::Cost grep = Grep(log);
  bench::Row(search, Search(log, true), grep);
  if (withScanFirst) bench::Row("  the same with the scan first", Search(log, false), grep);
}

// Seconds from starting `command` in an 80x25 tmux pane until `text`
// shows on its first row, polled every millisecond.
double FirstPageInTmux(const std::string& command, const std::string& text,
                       const std::string& socket) {
  const std::string tmux = "tmux -L " + socket + " -f /dev/null ";
  const Clock::time_point start = Clock::now();
  if (std::system((tmux + "new-session -d -x 80 -y 25 \"" + command + "\"").c_str()) != 0) {
    return -1;
  }
  double seconds = -1;
  while (Since(start) < 10) {
    if (Output(tmux + "capture-pane -p").find(text) != std::string::npos) {
      seconds = Since(start);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::system((tmux + "kill-server 2>/dev/null").c_str());
  return seconds;
}

std::string MiB(double m) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MiB", m);
  return text;
}

void MemoryRow(const char* what, double peak_MiB, double goal_MiB) {
  std::printf("%-46s %10s %10s %10s %10s %6.2f\n", what, MiB(peak_MiB).c_str(), "",
              (MiB(goal_MiB) + " goal").c_str(), "", peak_MiB / goal_MiB);
}

void MemoryRow(const char* what, const fs::path& file, double goal_MiB) {
  MemoryRow(what, Scan(file).peak_MiB, goal_MiB);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--scan") == 0) return ScanChild(argv[2]);
  if (argc == 4 && std::strcmp(argv[1], "--search") == 0) {
    return SearchChild(argv[2], std::strcmp(argv[3], "known") == 0);
  }
  if (argc == 4 && std::strcmp(argv[1], "--non-stop") == 0) {
    return NonStopChild(argv[2], std::atoi(argv[3]));
  }
  const bool huge = argc > 1 && std::strcmp(argv[1], "--8gb") == 0;

  const fs::path log = Ready("log-1g.txt", 1024 * kMiB, GenerateLog);
  bench::Header("PAGLET", "beside it");
  TimeRows("Ctrl+PgDn, 1 GiB log, vs wc -l", "search, text not in it, end known, vs grep", log,
           true);
  {
    // The page rule's own cost: one thread counts, with nothing beside it.
    const bench::OnProcessors one(1);
    bench::Row("Ctrl+PgDn on 1 processor, vs wc -l", Scan(log).cost, WordCount(log));
  }
  {
    const bench::OnProcessors two(2);
    TimeRows("Ctrl+PgDn on 2 processors, vs wc -l", "search on 2 processors, vs grep", log, false);
  }
  {
    const bench::BusyMachine busy;
    TimeRows("Ctrl+PgDn, every processor busy, vs wc -l", "search, every processor busy, vs grep",
             log, false);
  }
  MemoryRow("peak memory, 1 GiB log", log, 16);
  MemoryRow("peak memory, 512 MiB of empty lines",
            Ready("empty-512m.txt", 512 * kMiB, GenerateEmptyLines), 16);
  MemoryRow("peak memory, 2 GiB of empty lines",
            Ready("empty-2g.txt", 2048 * kMiB, GenerateEmptyLines), 32);
  if (huge) MemoryRow("peak memory, 8 GB log", Ready("log-8g.txt", 8000000000, GenerateLog), 32);

  const ScanFigures longLine = Scan(Ready("long-last-line.txt", 64 * kMiB, GenerateLongLastLine));
  bench::Row("Ctrl+PgDn, last line of 64 MiB, vs 1 s goal", longLine.cost, {1, -1});

  const double pagesPerSecond =
      std::atof(Output(Self() + " --non-stop '" + log.string() + "' 20000").c_str());
  std::printf("%-46s %8.0f /s\n", "pages in non-stop mode, scripted", pagesPerSecond);

  const fs::path binary = fs::canonical("/proc/self/exe").parent_path().parent_path() / "paglet";
  if (std::system("command -v less > /dev/null && command -v tmux > /dev/null") == 0 &&
      fs::exists(binary)) {
    const std::string first = "2026-12-23";
    const double ours =
        FirstPageInTmux(binary.string() + " " + log.string(), first, "paglet-bench-ours");
    const double less = FirstPageInTmux("less " + log.string(), first, "paglet-bench-less");
    bench::Row("first page in tmux, vs less", {ours, -1}, {less, -1});
  } else {
    std::printf("%-46s skipped: less, tmux or the program is missing\n", "first page vs less");
  }
  return 0;
}
