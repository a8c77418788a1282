// The launcher: the host's command line in, PAGLET on the terminal.

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/host_settings.h"
#include "dos/kept_input.h"
#include "launcher/command_tail.h"
#include "launcher/host_streams.h"
#include "launcher/launch_plan.h"
#include "pc/pc.h"
#include "program/make_paglet.h"
#include "program/step_loop.h"
#include "terminal/terminal_backend.h"
#include "terminal/terminfo.h"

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
    case LaunchRequest::Kind::Help: return WriteAll(STDOUT_FILENO, HelpText()) ? 0 : 1;
    case LaunchRequest::Kind::Version:
      return WriteAll(STDOUT_FILENO, "PAGLET " + std::string(ProgramVersion()) + "\n") ? 0 : 1;
    case LaunchRequest::Kind::BadOption:
      WriteAll(STDERR_FILENO, BadOptionText(request.badOption));
      return 2;
    case LaunchRequest::Kind::Run: break;
  }
  if (!isatty(STDOUT_FILENO)) return CopyToOutput(request.names, STDOUT_FILENO);
  // A terminal that cannot place the cursor (an editor's shell buffer)
  // still shows text that is written to it as it stands.
  if (const std::string problem = CursorPlacementProblem(); !problem.empty()) {
    const bool nothingToCopy = request.names.empty() && isatty(STDIN_FILENO);
    std::cerr << "paglet: " << problem << (nothingToCopy ? "" : "; copying the text") << '\n';
    return nothingToCopy ? 2 : CopyToOutput(request.names, STDOUT_FILENO);
  }

  const LaunchPlan plan = PlanLaunch(request, isatty(STDIN_FILENO) != 0);
  for (const std::string& notice : plan.notices) std::cerr << "paglet: " << notice << '\n';
  if (plan.nothingToView) return 1;

  HostSettings host = HostSettingsFromEnvironment(DataDir());
  std::shared_ptr<KeptInput> standardInput;
  if (plan.keepStandardInput) {
    TakenInput taken = TakeStandardInput();
    int error = 0;
    std::optional<KeptInput> kept;
    if (taken.error.empty()) kept = KeptInput::Start(std::move(taken.input), host.tempDir, error);
    if (taken.error.empty() && !kept)
      taken.error = "cannot keep standard input in " + host.tempDir + ": " + std::strerror(error);
    if (!taken.error.empty()) {
      std::cerr << "paglet: " << taken.error << '\n';
      return 1;
    }
    standardInput = std::make_shared<KeptInput>(std::move(*kept));
  } else if (const std::string error = KeysFromTerminal(); !error.empty()) {
    std::cerr << "paglet: " << error << '\n';
    return 2;
  }
  try {
    TerminalBackend terminal(TerminalOptions{host.noColor, host.speech, host.punctuation});
    Pc pc(terminal);
    if (terminal.monochrome()) pc.video.mode = kMonochromeTextMode;
    const auto program = MakePaglet(pc, std::move(host), plan.commandTail);
    StartWithPlan(*program, plan, standardInput);
    return RunPaglet(*program);
  } catch (const TerminalUnusable& unusable) {
    std::cerr << "paglet: " << unusable.what() << '\n';
    return 2;
  }
}
