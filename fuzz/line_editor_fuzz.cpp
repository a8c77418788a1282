// The line editor on the scripted back end over any field and any keys:
// it never writes off its own row, draws nothing without echo, leaves the
// cursor on the screen and ends each edit in at most one of its ways out.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "check.h"
#include "console/line_editor.h"
#include "pc/pc.h"
#include "scripted/scripted_backend.h"

namespace {

using namespace paglet;
using fuzz::Require;

// Bytes, taken one at a time; zeros once they run out.
struct Reader {
  std::string_view bytes;
  bool done() const { return bytes.empty(); }
  unsigned char Next() {
    if (bytes.empty()) return 0;
    const auto b = static_cast<unsigned char>(bytes.front());
    bytes.remove_prefix(1);
    return b;
  }
};

bool SameRowsBut(const VideoPage& before, const VideoPage& after, int row) {
  for (int r = 1; r <= kScreenRows; ++r) {
    if (r == row) continue;
    for (int c = 0; c < kScreenColumns; ++c) {
      const Cell& a = before.At(BiosPos{c, r - 1});
      const Cell& b = after.At(BiosPos{c, r - 1});
      if (a.ch != b.ch || a.attr != b.attr) return false;
    }
  }
  return true;
}

}  // namespace

// The input: width, column base, row, echo and Home/End, the field text's
// length and text, then keys (0 and a scan code for an extended key).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader in{std::string_view(reinterpret_cast<const char*>(data), size)};
  const int width = in.Next() % 82;
  const int columnBase = in.Next() % 82;
  const int row = in.Next() % 27;
  const unsigned char flags = in.Next();
  const bool echo = (flags & 1) != 0;
  bool homeAndEnd = (flags & 2) != 0;
  Text field;
  for (int n = in.Next() % 90; n > 0 && !in.done(); --n) field += static_cast<char>(in.Next());

  ScriptedBackend keys;
  while (!in.done()) {
    const unsigned char b = in.Next();
    if (b == 0) {
      keys.Press(Key::Extended(in.Next()));
    } else {
      keys.Press(Key::Character(static_cast<char>(b)));
    }
  }
  Pc pc(keys);
  Console console(pc, [](Failure) { Require(false, "the line editor raises no failure"); });
  const VideoPage before = pc.video.pages[0];
  const int ownRow = row < 1 ? 1 : row > kScreenRows ? kScreenRows : row;
  try {
    while (!keys.ScriptDone()) {
      const FieldResult result = EditField(console, {.row = row,
                                                     .columnBase = columnBase,
                                                     .width = width,
                                                     .field = field,
                                                     .echo = echo,
                                                     .homeAndEnd = homeAndEnd});
      Require(result.escaped + result.pageUp + result.leftOut <= 1, "an edit ends one way");
      const BiosPos cursor = pc.video.pages[0].cursor;
      Require(cursor.column >= 0 && cursor.column < kScreenColumns && cursor.row >= 0 &&
                  cursor.row < kScreenRows,
              "the cursor stays on the screen");
      field = result.field;
      homeAndEnd = (flags & 4) != 0;
    }
  } catch (const InputClosed&) {
  }
  const VideoPage& after = pc.video.pages[0];
  Require(SameRowsBut(before, after, echo ? ownRow : 0), "the field writes on its own row only");
  return 0;
}
