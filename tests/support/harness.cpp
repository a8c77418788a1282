/*
 * Runs the program inside the test process, from a ready command tail or from launcher arguments.
 * Run pairs its tail with a default LaunchPlan, while Launch has the plan worked out from the
 * arguments; both then make a new Paglet, start it and run it. Standard input is handed over at
 * the start, so it has to be set before either call.
 */
#include "support/harness.h"

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

#include "launcher/launch_plan.h"
#include "program/step_loop.h"

namespace paglet::test {

std::shared_ptr<KeptInput> SentInput(std::string_view text, const std::string& tempFolder) {
  int ends[2] = {-1, -1};
  if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
  UniqueFd reader(ends[0]);
  {
    // The inner scope closes the write end before the input is read. While it stayed open, the
    // reader would not see the end of the input.
    const UniqueFd writer(ends[1]);
    // Within a pipe's capacity, the write completes without a reader.
    if (write(writer.get(), text.data(), text.size()) != static_cast<ssize_t>(text.size()))
      throw std::runtime_error("the pipe took less");
  }
  int error = 0;
  std::optional<KeptInput> kept = KeptInput::Start(std::move(reader), tempFolder, error);
  if (!kept) throw std::runtime_error("input not kept");
  return std::make_shared<KeptInput>(std::move(*kept));
}

Harness::Harness() {
  // Drives count from A: as 0, so index 2 is C:.
  host.drives[2].emplace(1, '/');
  host.dataDir = dir.path().string();
}

int Harness::Run(const std::string& commandTail) {
  paglet = MakePaglet(pc, host, commandTail);
  StartWithPlan(*paglet, LaunchPlan{}, standardInput);
  return RunPaglet(*paglet);
}

int Harness::Launch(std::vector<std::string_view> args) {
  const LaunchPlan plan = PlanLaunch(ReadArguments(args), standardInput == nullptr);
  paglet = MakePaglet(pc, host, plan.commandTail);
  StartWithPlan(*paglet, plan, standardInput);
  return RunPaglet(*paglet);
}

void Harness::SendAsStandardInput(std::string_view text) {
  standardInput = SentInput(text, host.tempDir);
}

std::string Harness::RowTrimmed(int row) const {
  std::string text = Row(row);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace paglet::test
