#pragma once
// The whole program on the scripted back end, against real files in a
// temporary folder that is the current directory for the run.

#include <memory>
#include <string>

#include "core/paglet.h"
#include "dos/host_settings.h"
#include "pc/pc.h"
#include "program/make_paglet.h"
#include "scripted/screen_reader.h"
#include "scripted/scripted_backend.h"
#include "support/temp_dir.h"

namespace paglet::test {

struct Harness {
  Harness();

  // Starts PAGLET with this command tail and runs it until it ends or the
  // script runs out; returns the exit status.
  int Run(const std::string& commandTail);

  // Screen readers for page 0, 1-based.
  std::string Row(int row) const { return RowText(pc.video, row); }
  std::string RowTrimmed(int row) const;  // trailing blanks removed, CP437
  Cell At(int row, int column) const { return CellAt(pc.video, row, column); }

  TempDir dir;
  ChangeDir cwd{dir.path()};
  ScriptedBackend keys;
  Pc pc{keys};
  BiosStreamRecorder bios{pc};
  HostSettings host;  // edit before Run; drives C: = "/"
  std::unique_ptr<Paglet> paglet;
};

}  // namespace paglet::test
