#pragma once
// What the names on the command line become: the DOS command tail, the
// names the picker walks, standard input to keep.

#include <string>
#include <vector>

#include <memory>

#include "core/paglet.h"
#include "dos/kept_input.h"
#include "launcher/command_tail.h"

namespace paglet {

// The name standard input is viewed under.
inline constexpr std::string_view kStandardInputName = "STDIN";

struct LaunchPlan {
  // The tail DOS takes apart: the option block, a single name and the
  // editor command.
  Text commandTail;
  // Several names are walked in their order, as a pattern's matches are.
  std::vector<Text> nameList;
  // Standard input is kept and viewed under kStandardInputName.
  bool keepStandardInput = false;
  // For standard error: names that cannot be walked.
  std::vector<std::string> notices;
  bool nothingToView = false;  // Names were given and none can be viewed.
};

// When standard input is no terminal, it is viewed when no name is given,
// and a name that leads to it ("/dev/stdin") views it as "-" does: the
// terminal takes its place before anything is opened.
LaunchPlan PlanLaunch(const LaunchRequest& request, bool standardInputIsTerminal);

// Hands the plan's names, and standard input as it is kept, to the program
// before it runs.
void StartWithPlan(Paglet& program, const LaunchPlan& plan,
                   std::shared_ptr<KeptInput> standardInput);

}  // namespace paglet
