#pragma once
// Finding what ends a file line, 16 or 64 bytes at a time: CR and LF end
// it, Ctrl+Z ends the text, and a tab sends the line to the full layout.

#include <cstdint>

namespace paglet {

inline constexpr char kCr = 13;
inline constexpr char kLf = 10;
inline constexpr char kCtrlZ = 26;
inline constexpr char kTabCharacter = 9;

// The first CR or LF in [p, end), or end.
const char* FirstLineEnd(const char* p, const char* end);

// The line ends of 64 bytes, one bit a byte: a LF, and a CR that no LF
// follows (`next` is the byte after them); the bits of the text's end
// (Ctrl+Z) and of tabs in `others`.
struct LineEndBits {
  std::uint64_t ends = 0;
  std::uint64_t others = 0;
};
LineEndBits LineEndBitsAt(const char* w, char next);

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
