// Copy (C) copies the viewed file to a new name byte for byte, in rounds of
// two blocks sized from the free text storage.

#include <algorithm>
#include <cmath>
#include <string_view>

#include "dos/free_memory.h"
#include "files/dialog_box.h"
#include "files/file_operations.h"
#include "pc/cp437.h"

namespace paglet {
namespace {

constexpr std::string_view kTitle = " Copy this file ";
constexpr std::string_view kNewFilespec = "Enter new filespec:";
constexpr std::string_view kOntoItself = "You can't copy a file onto itself.";
constexpr int kSourceChannel = kViewedFileChannel;
constexpr int kTargetChannel = kHelpChannel;
constexpr int kTargetWidth = 28;

// A block is half of the free text storage less 16 bytes, rounded.
std::int64_t BlockSize() {
  const auto n = static_cast<std::int64_t>(std::lround((FreeTextStorage() - 16) / 2.0));
  // No budget may make a round that moves nothing.
  return std::max<std::int64_t>(n, 1);
}

// Gives `lead` and the name in double quotes, the name shortened to fit the
// box.
Text Quoted(std::string_view lead, std::string_view name) {
  Text quoted(lead);
  quoted += '"';
  quoted += Shortened(name, kBoxTextWidth - lead.size() - 2);
  quoted += '"';
  return quoted;
}

// Copies `length` bytes from the source channel to the target, two blocks a
// round.
void Transfer(Paglet& p, std::int64_t length) {
  std::int64_t read = 0;
  while (read < length) {
    const std::int64_t remaining = length - read;
    const std::int64_t n = std::min(BlockSize(), remaining);
    const Text blockA =
        p.Check(p.files.ReadBytes(kSourceChannel, static_cast<std::size_t>(n)), Text{});
    const std::int64_t rest = remaining - static_cast<std::int64_t>(blockA.size());
    const std::size_t more = static_cast<std::size_t>(std::min(n, rest));
    const Text blockB =
        rest > 0 ? p.Check(p.files.ReadBytes(kSourceChannel, more), Text{}) : Text{};
    p.Check(p.files.WriteText(kTargetChannel, blockA));
    p.Check(p.files.WriteText(kTargetChannel, blockB));
    const std::int64_t got = static_cast<std::int64_t>(blockA.size() + blockB.size());
    // A source that shrank under the copy ends it.
    if (got == 0) break;
    read += got;
  }
}

}  // namespace

AfterOperation CopyViewedFile(Paglet& p, DialogState&) {
  Console& con = p.console;
  const Text& source = p.program.fileSpec;
  DrawDialogBox(p);
  WriteCentred(p, 10, kTitle, kReverseVideo);
  int row = 14;
  con.PutTextAttr(24, row, kNewFilespec, 7);
  con.SetColours(7, 0);
  con.MoveCursor(16, 24);
  con.WriteText(Text(kTargetWidth, ' '));
  const std::optional<Text> answer =
      AskField(p, {.row = 16, .columnBase = 23, .width = kTargetWidth});
  if (!answer) return AfterOperation::Menu;
  const Text& target = *answer;
  DrawDialogBox(p);

  // The file itself decides, not its spelling: another case, ".\", an alias
  // or a link would all empty the source before it is read.
  if (p.dos.SameFile(Trim(target), Trim(source))) {
    WriteCentred(p, 14, kOntoItself, 7);
    con.Beep();
    con.MoveCursor(16, 40);
    WaitAnyKey(p);
    return AfterOperation::Menu;
  }

  WriteCentred(p, 13, Quoted("Copying ", source), 7);
  WriteCentred(p, 14, Quoted(" as ", target), 7);
  p.Check(p.files.OpenStored(source, kSourceChannel));
  p.Check(p.files.Open(target, kTargetChannel, OpenMode::Output));
  const std::int64_t length = p.Check(p.files.Length(kSourceChannel), 0);
  con.SetColours(14, 0);
  con.MoveCursor(16, 34);
  con.WriteText("Length: ");
  con.WriteLine(" " + LongToText(length) + "  ");
  Transfer(p, length);
  con.Beep();
  p.Check(p.files.CloseAll());
  return AfterOperation::Menu;
}

}  // namespace paglet
