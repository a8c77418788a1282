#include "support/harness.h"

#include "program/step_loop.h"

namespace paglet::test {

Harness::Harness() {
  host.drives[2].emplace(1, '/');
  host.dataDir = dir.path().string();
}

int Harness::Run(const std::string& commandTail) {
  paglet = MakePaglet(pc, host, commandTail);
  return RunPaglet(*paglet);
}

std::string Harness::RowTrimmed(int row) const {
  std::string text = Row(row);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace paglet::test
