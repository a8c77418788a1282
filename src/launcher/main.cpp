// The launcher: the host's command line in, PAGLET on the terminal.

#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "dos/host_settings.h"
#include "launcher/command_tail.h"
#include "pc/pc.h"
#include "program/make_paglet.h"
#include "program/step_loop.h"
#include "terminal/terminal_backend.h"

namespace {

// Where paglet.doc is found after the current folder: the installed data
// folder, else one beside the program (a moved installation, or the build
// tree's copy), so a program that was never installed still has its help.
std::string DataDir() {
  namespace fs = std::filesystem;
  const fs::path installed = PAGLET_DATA_DIR;
  if (fs::exists(installed / "paglet.doc")) return installed.string();
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error).parent_path();
  for (const fs::path& beside :
       {program / ".." / "share" / "paglet", program / "share" / "paglet"}) {
    if (fs::exists(beside / "paglet.doc", error))
      return fs::weakly_canonical(beside, error).string();
  }
  return installed.string();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace paglet;
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const LaunchRequest request = ReadArguments(args);
  switch (request.kind) {
    case LaunchRequest::Kind::Help: std::cout << HelpText(); return 0;
    case LaunchRequest::Kind::Version: std::cout << "PAGLET " << ProgramVersion() << '\n'; return 0;
    case LaunchRequest::Kind::Run: break;
  }
  HostSettings host = HostSettingsFromEnvironment(DataDir());
  try {
    TerminalBackend terminal(TerminalOptions{host.noColor, host.speech});
    Pc pc(terminal);
    if (terminal.monochrome()) pc.video.mode = kMonochromeTextMode;
    pc.watcher = [&terminal](const BiosWrite& write) { terminal.Hear(write); };
    const auto program = MakePaglet(pc, std::move(host), request.commandTail);
    return RunPaglet(*program);
  } catch (const TerminalUnusable& unusable) {
    std::cerr << "paglet: " << unusable.what() << '\n';
    return 2;
  }
}
