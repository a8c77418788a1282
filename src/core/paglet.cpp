#include "core/paglet.h"

namespace paglet {

Paglet::Paglet(Pc& machine, HostSettings host, Text tail, TrapHandler handler)
    : trapHandler(handler),
      pc(machine),
      console(machine, [this](Failure failure) { Raise(failure); }),
      dos(std::move(host)),
      files(dos, [this](int hostFd, short events,
                        double seconds) { return console.WaitForDevice(hostFd, events, seconds); }),
      commandTail(std::move(tail)) {
  // Input still arriving is waited for until a key asks for the program.
  files.SetWaitStop([this] { return console.KeyWaiting(); });
}

}  // namespace paglet
