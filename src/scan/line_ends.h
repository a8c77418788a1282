#pragma once
// Finding what ends a file line, 16 or 64 bytes at a time: CR and LF end
// it, Ctrl+Z ends the text, and a tab sends the line to the full layout.
// The ways of reading 64 bytes at once are in line_end_blocks.h.

#include <cstdint>

namespace paglet {

inline constexpr char kCr = 13;
inline constexpr char kLf = 10;
inline constexpr char kCtrlZ = 26;
inline constexpr char kTabCharacter = 9;

// The first CR or LF in [p, end), or end.
const char* FirstLineEnd(const char* p, const char* end);

// Where the next file line starts after the line end at `e`, a CR or LF
// before `end`: a CR and the LF after it end a line together, any other CR
// or LF alone. A CR that is the last byte read takes no LF that may follow.
inline const char* AfterLineEnd(const char* e, const char* end) {
  return *e == kCr && e + 1 < end && e[1] == kLf ? e + 2 : e + 1;
}

// The instructions that read the text 64 bytes at a time. The build's
// baseline runs on every x86-64; the wider ones only where the processor
// has them, chosen once.
enum class BlockInstructions { Baseline, Avx2, Avx512, Best };

// `wanted`, or the widest narrower one this processor runs.
BlockInstructions UsableBlockInstructions(BlockInstructions wanted);

// The CR, LF, Ctrl+Z and tab characters of a run of bytes, found 64 at a
// time and handed out in order.
class LineStops {
 public:
  LineStops(const char* begin, const char* end);

  // The first of them at or after `p`, or the end. Calls come with `p`
  // never decreasing.
  const char* From(const char* p);

 private:
  std::uint64_t MaskAt(const char* w) const;

  const char* end_ = nullptr;
  const char* window_ = nullptr;
  std::uint64_t mask_ = 0;
};

}  // namespace paglet
