/*
 * Raises a self-rename's failure under a probe frame, which then yields it.
 */
#include "core/probe_existence.h"

namespace paglet {

std::optional<Failure> ProbeExistence(Paglet& p, std::string_view name) {
  TrapFrame probe(p.trap, TrapMode::ExistenceProbe);
  p.Check(p.files.Rename(name, name));
  return probe.Take();
}

}  // namespace paglet
