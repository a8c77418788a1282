#pragma once
// What a fuzz target asserts: a broken property aborts, and libFuzzer keeps
// the input that did it.

#include <cstdio>
#include <cstdlib>

namespace paglet::fuzz {

inline void Require(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %s\n", property);
  std::abort();
}

}  // namespace paglet::fuzz
