#pragma once
// The error trap's modes. What the trap does with a code depends only on the
// frame on top of its stack, and each frame is pushed and popped by a
// TrapFrame object, so no mode outlives the scope that set it: a Resume
// thrown past it pops it too.

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "pc/failure.h"

namespace paglet {

enum class TrapMode {
  ExistenceProbe,  // It keeps 53 and 58, which say whether a file is there.
  FileOperations,  // It keeps 58: the dialog reports a name that is taken itself.
};

struct TrapFrameState {
  TrapMode mode = TrapMode::ExistenceProbe;
  std::optional<Failure> kept;  // The last failure kept instead of a report.
};

struct TrapState {
  int errorCount = 0;
  std::vector<TrapFrameState> frames;  // The top frame is the last.
};

// True when a frame of this mode keeps the failure rather than letting the
// trap report it.
constexpr bool Keeps(TrapMode mode, Failure failure) {
  switch (mode) {
    case TrapMode::ExistenceProbe:
      return failure == Failure::FileNotFound || failure == Failure::FileAlreadyExists;
    case TrapMode::FileOperations: return failure == Failure::FileAlreadyExists;
  }
  return false;
}

class TrapFrame {
 public:
  TrapFrame(TrapState& trap, TrapMode mode) : trap_(trap), depth_(trap.frames.size()) {
    trap_.frames.push_back({.mode = mode});
  }
  ~TrapFrame() { trap_.frames.resize(depth_); }
  TrapFrame(const TrapFrame&) = delete;
  TrapFrame& operator=(const TrapFrame&) = delete;

  // Returns the last failure this frame kept since it was pushed or last
  // taken.
  std::optional<Failure> Take() { return std::exchange(trap_.frames[depth_].kept, std::nullopt); }

 private:
  TrapState& trap_;
  std::size_t depth_ = 0;
};

}  // namespace paglet
