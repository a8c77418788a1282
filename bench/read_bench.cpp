// Reads a large generated file through the channels, line by line and in
// 1024-byte blocks, and prints the speed beside `wc -l` on the same file.
//   read_bench [size in MiB, default 256]

#include <stdio.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "fileio/channels.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRounds = 3;  // The best of them is reported.

// Writes text lines of 0-120 characters, most ending in LF and some in CR
// LF.
void Generate(const std::filesystem::path& file, std::int64_t bytes) {
  // The fixed seed gives the same text on every run, so figures from different runs compare like
  // with like.
  std::mt19937 random(7);
  std::ofstream out(file, std::ios::binary);
  std::string line;
  // A line is never cut short, so the file may pass `bytes` by up to 121: 120 characters and CR
  // LF, begun one byte before the goal.
  for (std::int64_t written = 0; written < bytes;) {
    line.assign(random() % 121, 'x');
    // Codes 32 to 126 only, so no CR, LF or tab falls inside a line and each line adds exactly one
    // LF.
    for (char& c : line) c = static_cast<char>(' ' + random() % 95);
    line += (random() % 8 == 0) ? "\r\n" : "\n";
    out << line;
    written += static_cast<std::int64_t>(line.size());
  }
}

struct Result {
  double seconds = 0;
  std::int64_t lines = 0;
};

// `run` does one whole pass and returns its line count, or -1 when it has none to give.
template <typename Run>
Result Best(Run run) {
  Result best;
  for (int round = 0; round < kRounds; ++round) {
    const Clock::time_point start = Clock::now();
    const std::int64_t lines = run();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // The first round must be taken as it is: `best` starts at 0 seconds, which no later round
    // could beat.
    if (round == 0 || seconds < best.seconds) best = {seconds, lines};
  }
  return best;
}

void Report(const char* what, const Result& result, std::int64_t bytes) {
  // MB here is 10^6 bytes, not MiB: 256 MiB is 268.4 MB, so a pass of 0.5 s shows as 536.9 MB/s.
  const double mbPerSecond = static_cast<double>(bytes) / 1e6 / result.seconds;
  std::printf("%-22s %10.1f MB/s %9.3f s", what, mbPerSecond, result.seconds);
  if (result.lines >= 0) std::printf(" %12lld lines", static_cast<long long>(result.lines));
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  const std::int64_t mib = argc > 1 ? std::atoll(argv[1]) : 256;
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "paglet-read-bench";
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "big.txt";
  Generate(file, mib << 20);
  // The size is read back because Generate may overshoot what was asked.
  const std::int64_t bytes = static_cast<std::int64_t>(std::filesystem::file_size(file));

  paglet::HostSettings host;
  host.drives[2] = "/";
  paglet::Dos dos(host);
  std::vector<paglet::Failure> failures;
  paglet::Channels files(dos);
  // Failures are gathered while the rounds go on, and make the exit code 1 at the end.
  const auto note = [&failures](std::optional<paglet::Failure> failure) {
    if (failure) failures.push_back(*failure);
  };
  const std::string name = file.string();

  // Reading from standard input makes wc print the number without a file name.
  const std::string wc = "wc -l < '" + name + "'";
  const Result wcResult = Best([&] {
    FILE* pipe = popen(wc.c_str(), "r");
    long long lines = -1;
    if (pipe == nullptr || fscanf(pipe, "%lld", &lines) != 1) lines = -1;
    if (pipe != nullptr) pclose(pipe);
    return static_cast<std::int64_t>(lines);
  });

  const Result lineResult = Best([&] {
    note(files.Open(name, 1, paglet::OpenMode::Input));
    std::int64_t lines = 0;
    for (;;) {
      const paglet::Outcome<bool> atEnd = files.AtEnd(1);
      note(atEnd.failure);
      if (atEnd.value) break;
      note(files.ReadLine(1).failure);
      ++lines;
    }
    note(files.Close(1));
    return lines;
  });

  const Result blockResult = Best([&] {
    note(files.Open(name, 1, paglet::OpenMode::Input));
    // Positions count from 1, so the loop below still reads at `length` and stops at `length` + 1.
    const std::int64_t length = files.Length(1).value;
    while (files.Position(1).value <= length) note(files.ReadBytes(1, 1024).failure);
    note(files.Close(1));
    // Blocks have no line count; Report leaves that column out.
    return std::int64_t{-1};
  });

  std::printf("%lld bytes, best of %d runs\n", static_cast<long long>(bytes), kRounds);
  Report("ReadLine", lineResult, bytes);
  Report("ReadBytes (1024)", blockResult, bytes);
  Report("wc -l", wcResult, bytes);
  // The folder goes before the check, so a failed run leaves no big file behind either.
  std::filesystem::remove_all(folder);
  if (!failures.empty() || lineResult.lines != wcResult.lines) {
    std::printf("failures raised: %zu; line counts %s\n", failures.size(),
                lineResult.lines == wcResult.lines ? "agree" : "differ");
    return 1;
  }
  return 0;
}
