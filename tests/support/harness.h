#pragma once
// The whole program on the scripted back end, against real files in a
// temporary folder that is the current directory for the run.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/paglet.h"
#include "dos/host_settings.h"
#include "dos/kept_input.h"
#include "pc/pc.h"
#include "program/make_paglet.h"
#include "scripted/screen_reader.h"
#include "scripted/scripted_backend.h"
#include "support/temp_dir.h"

namespace paglet::test {

// Returns input that sent `text` (at most a pipe's capacity) and ended, kept
// in `tempFolder` as standard input is.
std::shared_ptr<KeptInput> SentInput(std::string_view text, const std::string& tempFolder);

struct Harness {
  Harness();

  // Starts PAGLET with this command tail and runs it until it ends or the
  // script runs out; returns the exit status.
  int Run(const std::string& commandTail);
  // Starts PAGLET as the launcher would with these arguments (standard
  // input a terminal unless `standardInput` is set).
  int Launch(std::vector<std::string_view> args);

  // These read page 0 of the screen, 1-based.
  std::string Row(int row) const { return RowText(pc.video, row); }
  std::string RowTrimmed(int row) const;  // CP437, with trailing blanks removed.
  Cell At(int row, int column) const { return CellAt(pc.video, row, column); }

  TempDir dir;
  ChangeDir cwd{dir.path()};
  ScriptedBackend keys;
  Pc pc{keys};
  BiosStreamRecorder bios{pc};
  HostSettings host;  // Edit it before Run; its drive C: is "/".
  // It is viewed as STDIN when set before Run or Launch.
  std::shared_ptr<KeptInput> standardInput;
  // Sets standardInput to input that sent `text` and ended.
  void SendAsStandardInput(std::string_view text);
  std::unique_ptr<Paglet> paglet;
};

}  // namespace paglet::test
