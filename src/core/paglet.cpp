#include "core/paglet.h"

namespace paglet {

Paglet::Paglet(Pc& machine, HostSettings host, Text tail, TrapHandler handler)
    : trapHandler(handler),
      pc(machine),
      console(machine, [this](int code) { Raise(code); }),
      dos(std::move(host)),
      files(dos, [this](int code) { Raise(code); }),
      commandTail(std::move(tail)) {}

}  // namespace paglet
