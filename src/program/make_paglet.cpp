/*
 * Builds the program's state for the caller to own, moving host and commandTail in.
 */
#include "program/make_paglet.h"

#include "errors/error_trap.h"

namespace paglet {

std::unique_ptr<Paglet> MakePaglet(Pc& machine, HostSettings host, Text commandTail) {
  return std::make_unique<Paglet>(machine, std::move(host), std::move(commandTail), ErrorTrap);
}

}  // namespace paglet
