// Ctrl+PgDn on a gzip file, on the scripted back end: the time from the key
// to the last page shown (the text decoded into the kept-input file, then
// scanned), beside `zcat FILE | wc -l` in the same run.
//   compressed_scan_bench          the text of 1 GiB (the .gz generated once
//                                  in the temporary folder)
//   compressed_scan_bench 64       a text of that many MiB

#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "program/make_paglet.h"
#include "program/step_loop.h"
#include "scripted/scripted_backend.h"
#include "viewer/open_viewed_file.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRounds = 2;  // The better of them is reported.

// Writes log-like lines of words from a small vocabulary, as text that is
// worth compressing is: most shorter than the screen, some longer.
bool Generate(const std::filesystem::path& file, std::int64_t bytes) {
  const char* words[] = {"error",   "request", "user", "session", "opened", "closed", "by",
                         "for",     "the",     "file", "server",  "client", "port",   "time",
                         "warning", "from",    "with", "system",  "daemon", "kernel", "up",
                         "down",    "cache",   "disk", "network", "queue",  "job",    "done"};
  std::mt19937 random(7);
  gzFile out = gzopen(file.c_str(), "wb6");
  if (out == nullptr) return false;
  std::string block;
  std::int64_t written = 0;
  while (written < bytes) {
    block.clear();
    while (block.size() < (1u << 20)) {
      block += std::to_string(written / 97 + block.size()) + " ";
      const unsigned count = random() % 16 == 0 ? 20 + random() % 40 : random() % 12;
      for (unsigned i = 0; i < count; ++i) {
        block += words[random() % std::size(words)];
        block += ' ';
      }
      block += '\n';
    }
    if (gzwrite(out, block.data(), static_cast<unsigned>(block.size())) <= 0) return false;
    written += static_cast<std::int64_t>(block.size());
  }
  return gzclose(out) == Z_OK;
}

struct Scan {
  double seconds = 0;
  std::int32_t lastPage = 0;
  std::int64_t textBytes = 0;
};

Scan CtrlPgDn(const std::filesystem::path& file) {
  paglet::ScriptedBackend keys;
  paglet::Pc pc{keys};
  paglet::HostSettings host;
  host.drives[2] = "/";
  host.tempDir = std::filesystem::temp_directory_path().string();
  const auto owned = paglet::MakePaglet(pc, host, "");
  paglet::Paglet& p = *owned;
  p.program.fileSpec = file.string();
  const Clock::time_point start = Clock::now();
  paglet::Step step = paglet::OpenViewedFile(p);
  while (step != paglet::Step::CommandWait) step = paglet::RunStep(p, step);

  keys.Press(paglet::keys::kCtrlPgDn);
  try {
    while (step != paglet::Step::End) step = paglet::RunStep(p, step);
  } catch (const paglet::InputClosed&) {
    // The wait at the last page: the script has run out.
  }
  return {std::chrono::duration<double>(Clock::now() - start).count(), p.view.pageIndex,
          p.files.Length(p.view.fileNumber).value};
}

double ZcatLines(const std::filesystem::path& file) {
  const std::string command = "zcat '" + file.string() + "' | wc -l > /dev/null";
  const Clock::time_point start = Clock::now();
  if (std::system(command.c_str()) != 0) return -1;
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const std::int64_t mib = argc > 1 ? std::atoll(argv[1]) : 1024;
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("paglet-scan-" + std::to_string(mib) + ".txt.gz");
  if (!std::filesystem::exists(file)) {
    std::printf("generating %lld MiB of text in %s\n", static_cast<long long>(mib), file.c_str());
    const std::filesystem::path partial = file.string() + ".partial";
    if (!Generate(partial, mib << 20)) return 1;
    std::filesystem::rename(partial, file);
  }
  Scan best;
  double zcat = -1;
  for (int round = 0; round < kRounds; ++round) {
    const double seconds = ZcatLines(file);
    if (round == 0 || seconds < zcat) zcat = seconds;
    const Scan scan = CtrlPgDn(file);
    if (round == 0 || scan.seconds < best.seconds) best = scan;
  }
  const auto text = static_cast<double>(best.textBytes);
  std::printf("%-26s %9.3f s %10.1f MB/s  to page %d\n", "Ctrl+PgDn on .gz", best.seconds,
              text / 1e6 / best.seconds, best.lastPage + 1);
  std::printf("%-26s %9.3f s %10.1f MB/s\n", "zcat | wc -l", zcat, text / 1e6 / zcat);
  std::printf("%-26s %9.2f\n", "ratio", best.seconds / zcat);
  return 0;
}
