// Ctrl+PgDn on a generated text file, on the scripted back end: the wall
// and processor time from the key to the last page shown, beside `wc -l` on
// the same file in the same run.
// It runs on the text, then on the same text with accented words and box
// lines, as UTF-8.
//   end_of_file_scan_bench          a quick run on 32 MiB
//   end_of_file_scan_bench 1024     the files of that many MiB (generated
//                                   once in the temporary folder)

#include <stdio.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "generated_file.h"
#include "measure.h"
#include "program/make_paglet.h"
#include "program/step_loop.h"
#include "scripted/scripted_backend.h"
#include "viewer/open_viewed_file.h"

namespace {

constexpr int kRounds = 3;  // The best of them is reported.

// Writes words and blanks, most lines shorter than the screen, one in sixteen
// longer, one in ten ending in CR LF, the rest in LF; for UTF-8, one word in
// four begins with a character of two or three bytes.
void Generate(const std::filesystem::path& file, std::int64_t bytes, bool utf8) {
  std::mt19937 random(5);
  std::ofstream out(file, std::ios::binary);
  std::string block;
  std::int64_t written = 0;
  while (written < bytes) {
    block.clear();
    while (block.size() < (1u << 20)) {
      const unsigned length = random() % 16 == 0 ? 100 + random() % 300 : random() % 80;
      const std::size_t start = block.size();
      while (block.size() - start < length) {
        if (utf8 && random() % 4 == 0) block += random() % 2 == 0 ? "é" : "─";
        block.append(1 + random() % 9, static_cast<char>('a' + random() % 26));
        block += ' ';
      }
      block += random() % 10 == 0 ? "\r\n" : "\n";
    }
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
    written += static_cast<std::int64_t>(block.size());
  }
}

struct Scan {
  bench::Cost cost;
  std::int32_t lastPage = 0;
};

Scan CtrlPgDn(const std::filesystem::path& file) {
  paglet::ScriptedBackend keys;
  paglet::Pc pc{keys};
  paglet::HostSettings host;
  host.drives[2] = "/";
  const auto owned = paglet::MakePaglet(pc, host, "");
  paglet::Paglet& p = *owned;
  p.program.fileSpec = file.string();
  paglet::Step step = paglet::OpenViewedFile(p);
  while (step != paglet::Step::CommandWait) step = paglet::RunStep(p, step);

  keys.Press(paglet::keys::kCtrlPgDn);
  const bench::Stretch stretch;
  try {
    while (step != paglet::Step::End) step = paglet::RunStep(p, step);
  } catch (const paglet::InputClosed&) {
    // The wait at the last page: the script has run out.
  }
  return {stretch.Stop(), p.view.pageIndex};
}

// The generated file of `mib` MiB.
std::filesystem::path TextFile(std::int64_t mib, bool utf8) {
  return bench::GeneratedFile("paglet-scan-" + std::to_string(mib) + (utf8 ? "-utf8" : "") + ".txt",
                              mib << 20,
                              [utf8](const std::filesystem::path& file, std::int64_t bytes) {
                                Generate(file, bytes, utf8);
                              });
}

}  // namespace

int main(int argc, char** argv) {
  const std::int64_t mib = argc > 1 ? std::atoll(argv[1]) : 32;
  const std::filesystem::path files[] = {TextFile(mib, false), TextFile(mib, true)};
  Scan best[2];
  bench::Cost wc[2];
  for (int k = 0; k < 2; ++k) {
    for (int round = 0; round < kRounds; ++round) {
      const Scan scan = CtrlPgDn(files[k]);
      if (round == 0 || scan.cost.wall_s < best[k].cost.wall_s) best[k] = scan;
    }
    wc[k] = bench::Best(kRounds,
                        [&] { return bench::CommandCost("wc -l < '" + files[k].string() + "'"); });
  }
  std::printf("%.0f MB, to page %d, in UTF-8 to page %d\n",
              static_cast<double>(std::filesystem::file_size(files[0])) / 1e6, best[0].lastPage + 1,
              best[1].lastPage + 1);
  bench::Header("PAGLET", "wc -l");
  bench::Row("Ctrl+PgDn (scan and show), vs wc -l", best[0].cost, wc[0]);
  bench::Row("the same in UTF-8, vs wc -l", best[1].cost, wc[1]);
  return 0;
}
