// Writes pages of a generated text file through the display loop on the
// scripted back end, in both write paths, and prints the time per page.
//   page_bench [pages, default 20000]

#include <stdio.h>

#include <chrono>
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

// Writes words and blanks with a few tabs, full stops and control characters;
// one line in eight runs past the screen's width.
void Generate(const std::filesystem::path& file, int lines) {
  std::mt19937 random(11);
  std::ofstream out(file, std::ios::binary);
  for (int i = 0; i < lines; ++i) {
    const int length = random() % 8 == 0 ? 200 : static_cast<int>(random() % 78);
    std::string line;
    while (static_cast<int>(line.size()) < length) {
      const unsigned pick = random() % 40;
      if (pick == 0)
        line += '\t';
      else if (pick == 1)
        line += '\x07';
      else if (pick == 2)
        line += ". ";
      else
        line += std::string(1 + random() % 7, static_cast<char>('a' + random() % 26)) + ' ';
    }
    out << line << "\r\n";
  }
}

bool Writing(paglet::Step step) {
  return step == paglet::Step::ReadStep || step == paglet::Step::PieceStep ||
         step == paglet::Step::PageEnd;
}

double MicrosecondsPerPage(const std::filesystem::path& file, bool dirWrite, int pages) {
  paglet::ScriptedBackend keys;
  paglet::Pc pc{keys};
  paglet::HostSettings host;
  host.drives[2] = "/";
  const auto owned = paglet::MakePaglet(pc, host, "");
  paglet::Paglet& p = *owned;
  p.settings.dirWrite = dirWrite;
  p.settings.filter = false;
  p.program.fileSpec = file.string();
  paglet::Step step = paglet::OpenViewedFile(p);

  const Clock::time_point start = Clock::now();
  for (int page = 0; page < pages; ++page) {
    while (Writing(step)) step = paglet::RunStep(p, step);
    // The next page as the page-start table would begin it, without the
    // table: the area cleared and writing from row 2 again.
    if (p.view.rawLine.empty() && p.Check(p.files.AtEnd(1), true))
      p.Check(p.files.SetPosition(1, 1));
    p.console.ClearTextWindow();
    p.view.screenRow = 1;
    p.view.outColumn = 0;
    p.console.SetCursorPos(paglet::BiosPos{0, 1});
    step = p.view.rawLine.empty() ? paglet::Step::ReadStep : paglet::Step::PieceStep;
  }
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / pages;
}

}  // namespace

int main(int argc, char** argv) {
  const int pages = argc > 1 ? std::atoi(argv[1]) : 20000;
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "paglet-page-bench";
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "pages.txt";
  Generate(file, 23 * 500);

  std::printf("%-22s %10.1f us/page\n", "cell by cell", MicrosecondsPerPage(file, false, pages));
  std::printf("%-22s %10.1f us/page\n", "whole lines", MicrosecondsPerPage(file, true, pages));
  std::filesystem::remove_all(folder);
  return 0;
}
