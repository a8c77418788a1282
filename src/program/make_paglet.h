#pragma once
// The program's state with every failure it raises bound to the error trap.

#include <memory>

#include "core/paglet.h"

namespace paglet {

std::unique_ptr<Paglet> MakePaglet(Pc& machine, HostSettings host, Text commandTail);

}  // namespace paglet
