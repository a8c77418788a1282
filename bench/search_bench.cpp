// A forward search on a generated log-like file, on the scripted back end:
// the time from the Enter of the case question to the found page shown,
// once with the end of the file not yet known (the scan runs first) and
// once with it known, beside `grep -F -i -c` on the same file in the same
// run; then with the end known on a UTF-8 log of the same shape. The one
// line holding the text stands near the end.
//   search_bench          a quick run on 32 MiB
//   search_bench 1024     the file of that many MiB (generated once in the
//                         temporary folder)

#include <stdio.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "program/make_paglet.h"
#include "program/step_loop.h"
#include "scripted/scripted_backend.h"
#include "viewer/open_viewed_file.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRounds = 3;  // the best of them is reported
constexpr const char* kNeedle = "kestrel-fault";

// Time stamps, levels, threads and messages of varying length, LF ends;
// "Kestrel-Fault" once, at 97% of the file. In UTF-8, a third of the words
// hold characters of two and three bytes, so most lines are decoded.
void Generate(const std::filesystem::path& file, std::int64_t bytes, bool utf8) {
  static const char* const levels[] = {"INFO ", "DEBUG", "WARN ", "ERROR"};
  static const char* const ascii[] = {"request", "served", "cache", "miss",  "user",  "id",
                                      "status",  "took",   "ms",    "queue", "depth", "retry"};
  static const char* const accented[] = {"requête", "servi",   "cache", "échec",
                                         "usager",  "id",      "état",  "durée",
                                         "ms",      "─queue─", "depth", "reprise"};
  const char* const* words = utf8 ? accented : ascii;
  std::mt19937 random(7);
  std::ofstream out(file, std::ios::binary);
  std::string block;
  std::int64_t written = 0;
  bool placed = false;
  while (written < bytes) {
    block.clear();
    while (block.size() < (1u << 20)) {
      char stamp[64];
      std::snprintf(stamp, sizeof stamp, "2026-12-23 %02u:%02u:%02u.%03u %s [worker-%u] ",
                    static_cast<unsigned>(random() % 24), static_cast<unsigned>(random() % 60),
                    static_cast<unsigned>(random() % 60), static_cast<unsigned>(random() % 1000),
                    levels[random() % 4], static_cast<unsigned>(random() % 32));
      block += stamp;
      // First in its message, where no screen-line break can split it.
      if (!placed && written + static_cast<std::int64_t>(block.size()) > bytes * 97 / 100) {
        block += "Kestrel-Fault raised ";
        placed = true;
      }
      const unsigned count = 3 + random() % (random() % 20 == 0 ? 40 : 10);
      for (unsigned i = 0; i < count; ++i) {
        block += words[random() % 12];
        block += random() % 3 == 0 ? "=" + std::to_string(random() % 10000) + " " : " ";
      }
      block += "\n";
    }
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
    written += static_cast<std::int64_t>(block.size());
  }
}

struct Found {
  double seconds = 0;
  std::int32_t page = 0;
};

// `endKnown`: Ctrl+PgDn and Ctrl+PgUp first, outside the time.
Found Search(const std::filesystem::path& file, bool endKnown) {
  paglet::ScriptedBackend keys;
  paglet::Pc pc{keys};
  paglet::HostSettings host;
  host.drives[2] = "/";
  const auto owned = paglet::MakePaglet(pc, host, "");
  paglet::Paglet& p = *owned;
  p.program.fileSpec = file.string();
  paglet::Step step = paglet::OpenViewedFile(p);
  if (endKnown) {
    keys.Press(paglet::ExtendedKey(paglet::scan::kCtrlPgDn));
    keys.Press(paglet::ExtendedKey(paglet::scan::kCtrlPgUp));
  }
  try {
    while (step != paglet::Step::End) step = paglet::RunStep(p, step);
  } catch (const paglet::InputClosed&) {
  }

  keys.Press(paglet::KeyCode(1, '>'));
  keys.Type(kNeedle);
  keys.Press(paglet::KeyCode(1, paglet::key::kEnter));
  keys.Press(paglet::KeyCode(1, paglet::key::kEnter));
  const Clock::time_point start = Clock::now();
  try {
    for (step = paglet::Step::CommandWait; step != paglet::Step::End;) {
      step = paglet::RunStep(p, step);
    }
  } catch (const paglet::InputClosed&) {
    // The wait at the page found: the script has run out.
  }
  return {std::chrono::duration<double>(Clock::now() - start).count(), p.view.pageIndex};
}

double Grep(const std::filesystem::path& file) {
  const std::string command =
      std::string("grep -F -i -c ") + kNeedle + " '" + file.string() + "' > /dev/null";
  const Clock::time_point start = Clock::now();
  if (std::system(command.c_str()) < 0) return -1;
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The log of `mib` MiB, generated once in the temporary folder.
std::filesystem::path LogFile(std::int64_t mib, bool utf8) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() /
      ("paglet-log-" + std::string(utf8 ? "utf8-" : "") + std::to_string(mib) + ".txt");
  if (!std::filesystem::exists(file) ||
      std::filesystem::file_size(file) < static_cast<std::uintmax_t>(mib << 20)) {
    std::printf("generating %lld MiB in %s\n", static_cast<long long>(mib), file.c_str());
    Generate(file, mib << 20, utf8);
  }
  return file;
}

}  // namespace

int main(int argc, char** argv) {
  const std::int64_t mib = argc > 1 ? std::atoll(argv[1]) : 32;
  const std::filesystem::path file = LogFile(mib, false);
  const std::filesystem::path utf8File = LogFile(mib, true);
  const auto bytes = static_cast<double>(std::filesystem::file_size(file));

  Found unknown;
  Found known;
  double grep = -1;
  for (int round = 0; round < kRounds; ++round) {
    const double seconds = Grep(file);
    if (round == 0 || seconds < grep) grep = seconds;
    const Found first = Search(file, false);
    if (round == 0 || first.seconds < unknown.seconds) unknown = first;
    const Found again = Search(file, true);
    if (round == 0 || again.seconds < known.seconds) known = again;
  }
  std::printf("%-30s %9.3f s %10.1f MB/s  page %d\n", "search, end not known", unknown.seconds,
              bytes / 1e6 / unknown.seconds, unknown.page + 1);
  std::printf("%-30s %9.3f s %10.1f MB/s  page %d\n", "search, end known", known.seconds,
              bytes / 1e6 / known.seconds, known.page + 1);
  std::printf("%-30s %9.3f s %10.1f MB/s\n", "grep -F -i -c", grep, bytes / 1e6 / grep);
  std::printf("%-30s %9.2f\n", "ratio, end not known", unknown.seconds / grep);
  std::printf("%-30s %9.2f\n", "ratio, end known", known.seconds / grep);

  Found utf8Known;
  double utf8Grep = -1;
  for (int round = 0; round < kRounds; ++round) {
    const double seconds = Grep(utf8File);
    if (round == 0 || seconds < utf8Grep) utf8Grep = seconds;
    const Found found = Search(utf8File, true);
    if (round == 0 || found.seconds < utf8Known.seconds) utf8Known = found;
  }
  const auto utf8Bytes = static_cast<double>(std::filesystem::file_size(utf8File));
  std::printf("%-30s %9.3f s %10.1f MB/s  page %d\n", "UTF-8 search, end known", utf8Known.seconds,
              utf8Bytes / 1e6 / utf8Known.seconds, utf8Known.page + 1);
  std::printf("%-30s %9.3f s %10.1f MB/s\n", "UTF-8 grep -F -i -c", utf8Grep,
              utf8Bytes / 1e6 / utf8Grep);
  std::printf("%-30s %9.2f\n", "UTF-8 ratio, end known", utf8Known.seconds / utf8Grep);
  return 0;
}
