#include "launcher/launch_plan.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <algorithm>

#include "dos/host_folder.h"
#include "dos/host_paths.h"

namespace paglet {
namespace {

Text Joined(const Text& optionBlock, const Text& name, const Text& editor) {
  Text tail = optionBlock;
  if (!name.empty()) {
    if (!tail.empty()) tail += ' ';
    tail += name;
  }
  return tail + editor;
}

// A name given after "--" stays a name in the command tail, which DOS takes
// apart again: one that starts with "-" comes after an option block (an
// empty one, "-", when none was given), and a "/" in it is a separator, not
// the start of an editor command.
Text AsNameInTail(Text file, Text& optionBlock) {
  std::replace(file.begin(), file.end(), '/', '\\');
  if (file.starts_with('-') && optionBlock.empty()) optionBlock = "-";
  return file;
}

bool LeadsToStandardInput(const std::string& name) {
  const UniqueFd opened(open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!opened) return false;
  const std::optional<HostIdentity> named = IdentityOf(opened.get());
  return named && named == IdentityOf(STDIN_FILENO);
}

}  // namespace

LaunchPlan PlanLaunch(const LaunchRequest& request, bool standardInputIsTerminal) {
  LaunchPlan plan;
  Text optionBlock = DosText(request.optionBlock);
  const Text editor = DosText(request.editorCommand);
  std::vector<std::string> names;
  for (const std::string& given : request.names) {
    const bool input = !standardInputIsTerminal && LeadsToStandardInput(given);
    names.emplace_back(input ? kStandardInputArgument : std::string_view(given));
  }

  if (names.empty() && !standardInputIsTerminal) {
    plan.keepStandardInput = true;
    plan.commandTail = Joined(optionBlock, Text(kStandardInputName), editor);
    return plan;
  }
  if (names.size() <= 1) {
    Text file;
    if (!names.empty() && names[0] == kStandardInputArgument) {
      plan.keepStandardInput = true;
      file = kStandardInputName;
    } else if (!names.empty()) {
      file = DosFileArgument(names[0]);
      if (request.firstNameAfterEnd == 0) file = AsNameInTail(std::move(file), optionBlock);
    }
    plan.commandTail = Joined(optionBlock, file, editor);
    return plan;
  }

  HostPathRule rule;
  for (const std::string& name : names) {
    if (name == kStandardInputArgument) {
      plan.keepStandardInput = true;
      plan.nameList.emplace_back(kStandardInputName);
      continue;
    }
    switch (KindOf(name)) {
      // In the host's own words, as a copy to standard output reports them.
      case HostKind::Missing: plan.notices.push_back(name + ": " + std::strerror(ENOENT)); continue;
      case HostKind::Folder: plan.notices.push_back(name + ": " + std::strerror(EISDIR)); continue;
      case HostKind::File:
      case HostKind::Other: break;
    }
    plan.nameList.push_back(rule.DosForm(name).value_or(DosText(name)));
  }
  plan.nothingToView = plan.nameList.empty();
  plan.commandTail = Joined(optionBlock, {}, editor);
  return plan;
}

void StartWithPlan(Paglet& program, const LaunchPlan& plan,
                   std::shared_ptr<KeptInput> standardInput) {
  if (standardInput) program.dos.Keep(std::move(standardInput), Text(kStandardInputName));
  program.picker.nameList = plan.nameList;
  program.picker.namesPending = !plan.nameList.empty();
}

}  // namespace paglet
