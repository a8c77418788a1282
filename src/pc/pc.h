#pragma once
// The emulated PC: video memory, the back end behind keyboard, clock and
// speaker, and the watcher of the BIOS character stream.

#include <cstdint>
#include <functional>

#include "pc/backend.h"
#include "pc/listener.h"
#include "pc/video.h"

namespace paglet {

inline constexpr double kTicksPerSecond = 18.2;

// One write through the BIOS write-character service (09h).
struct BiosWrite {
  int page = 0;
  BiosPos pos;
  std::uint8_t ch = ' ';
  std::uint8_t attr = 7;
};

struct Pc {
  explicit Pc(Backend& b) : backend(b), listener(b.listener()) { backend.Attach(video); }
  Pc(const Pc&) = delete;
  Pc& operator=(const Pc&) = delete;

  Video video;
  Backend& backend;
  // Hears every write through the BIOS write-character service, on either
  // page. Only the tests' recorder sets it; speech hears the screen through
  // `listener`.
  std::function<void(const BiosWrite&)> watcher;
  // Hears every text written to the screen; owned by the back end, which
  // cuts and silences it at its waits and keys.
  Listener* listener = nullptr;
  Hearing hearing = Hearing::Changed;
};

}  // namespace paglet
