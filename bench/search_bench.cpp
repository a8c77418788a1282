// A forward search on a generated log-like file, on the scripted back end:
// the wall and processor time from the Enter of the case question to the
// found page shown,
// once with the end of the file not yet known (the scan runs first) and
// once with it known, beside `grep -F -i -c` on the same file in the same
// run; then with the end known on a UTF-8 log of the same shape. The one
// line holding the text stands near the end.
//   search_bench          a quick run on 32 MiB
//   search_bench 1024     the file of that many MiB (generated once in the
//                         temporary folder)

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
constexpr const char* kNeedle = "kestrel-fault";

// Writes time stamps, levels, threads and messages of varying length, with LF
// ends; "Kestrel-Fault" stands once, at 97% of the file. In UTF-8, a third of
// the words hold characters of two and three bytes, so most lines are
// decoded.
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
  bench::Cost cost;
  std::int32_t page = 0;
};

// With `endKnown`, Ctrl+PgDn and Ctrl+PgUp come first, outside the time.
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
    keys.Press(paglet::keys::kCtrlPgDn);
    keys.Press(paglet::keys::kCtrlPgUp);
  }
  try {
    while (step != paglet::Step::End) step = paglet::RunStep(p, step);
  } catch (const paglet::InputClosed&) {
  }

  keys.Press(paglet::Key::Character('>'));
  keys.Type(kNeedle);
  keys.Press(paglet::keys::kEnter);
  keys.Press(paglet::keys::kEnter);
  const bench::Stretch stretch;
  try {
    for (step = paglet::Step::CommandWait; step != paglet::Step::End;) {
      step = paglet::RunStep(p, step);
    }
  } catch (const paglet::InputClosed&) {
    // The wait at the page found: the script has run out.
  }
  return {stretch.Stop(), p.view.pageIndex};
}

bench::Cost Grep(const std::filesystem::path& file) {
  return bench::Best(kRounds, [&] {
    return bench::CommandCost(std::string("grep -F -i -c ") + kNeedle + " '" + file.string() + "'");
  });
}

// The log of `mib` MiB.
std::filesystem::path LogFile(std::int64_t mib, bool utf8) {
  return bench::GeneratedFile(
      "paglet-log-" + std::string(utf8 ? "utf8-" : "") + std::to_string(mib) + ".txt", mib << 20,
      [utf8](const std::filesystem::path& file, std::int64_t bytes) {
        Generate(file, bytes, utf8);
      });
}

}  // namespace

int main(int argc, char** argv) {
  const std::int64_t mib = argc > 1 ? std::atoll(argv[1]) : 32;
  const std::filesystem::path file = LogFile(mib, false);
  const std::filesystem::path utf8File = LogFile(mib, true);
  const auto bytes = static_cast<double>(std::filesystem::file_size(file));

  const auto best = [](const std::filesystem::path& log, bool endKnown) {
    Found fastest;
    for (int round = 0; round < kRounds; ++round) {
      const Found found = Search(log, endKnown);
      if (round == 0 || found.cost.wall_s < fastest.cost.wall_s) fastest = found;
    }
    return fastest;
  };
  const Found unknown = best(file, false);
  const Found known = best(file, true);
  const Found utf8Known = best(utf8File, true);
  std::printf("%.0f MB, found on page %d, in UTF-8 on page %d\n", bytes / 1e6, known.page + 1,
              utf8Known.page + 1);
  bench::Header("PAGLET", "grep -F -i");
  const bench::Cost grep = Grep(file);
  bench::Row("search, end not known, vs grep", unknown.cost, grep);
  bench::Row("search, end known, vs grep", known.cost, grep);
  bench::Row("UTF-8 search, end known, vs grep", utf8Known.cost, Grep(utf8File));
  return 0;
}
