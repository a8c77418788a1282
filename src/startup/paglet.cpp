/*
 * Routes the error codes of the console and the file layer through Raise, which hands them with
 * the program state to ErrorTrap.
 */
#include "startup/paglet.h"

#include "errors/error_trap.h"

namespace paglet {

Paglet::Paglet(Pc& machine, HostSettings host, Text tail)
    : pc(machine),
      console(machine, [this](int code) { Raise(code); }),
      dos(std::move(host)),
      files(dos, [this](int code) { Raise(code); }),
      commandTail(std::move(tail)) {}

void Paglet::Raise(int code) { ErrorTrap(*this, code); }

}  // namespace paglet
