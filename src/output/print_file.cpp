#include "output/print_file.h"

#include <algorithm>

#include "core/line_breaks.h"
#include "core/view_state.h"

namespace paglet {
namespace {

constexpr std::size_t kPrintWidth = 80;
constexpr std::string_view kPrinting = "Printing";
constexpr std::string_view kPrintFinished = "Print Finished";
constexpr std::string_view kFormFeed = "\f";

// Prints one line, broken by characters and written as the file holds
// them: a UTF-8 file prints as UTF-8.
void PrintLine(Paglet& p, int fileNumber, std::string_view line) {
  while (line.size() > kPrintWidth) {
    const std::size_t cut = PrintBreak(line);
    const Text piece = p.files.InFileEncoding(fileNumber, line.substr(0, cut));
    p.Check(p.files.WriteRecord(kPrinterChannel, piece));
    line.remove_prefix(cut);
  }
  p.Check(p.files.WriteRecord(kPrinterChannel, p.files.InFileEncoding(fileNumber, line)));
}

}  // namespace

std::size_t PrintBreak(std::string_view line) {
  // A break never falls inside a run of blanks: after a word the break
  // comes at the run's first blank, and the rest begins the next line.
  for (std::size_t i = std::min(line.size(), kPrintWidth); i >= 1; --i) {
    const bool breaks = IsBreakCharacter(static_cast<unsigned char>(line[i - 1]));
    if (breaks && (i == 1 || line[i - 2] != ' ')) return i;
  }
  return kPrintWidth;
}

void PrintFile(Paglet& p, int fileNumber, std::string_view printerDevice) {
  Console& con = p.console;
  const BiosPos cursor = con.GetCursorPos();
  con.SetCursorShape(kCursorHidden);
  con.ShowStatusField(kPrinting, kMessageColumn);
  con.SetCursorPos(cursor);

  p.Check(p.files.Open(printerDevice, kPrinterChannel, OpenMode::Output));
  p.Check(p.files.SetPosition(fileNumber, 1));
  p.files.Recheck(fileNumber);
  // A file that is the printer's own target grows by every line printed:
  // what it held as printing began is printed, or its end is never reached.
  const std::int64_t ownEnd =
      p.files.SameFile(fileNumber, kPrinterChannel) ? p.Check(p.files.Length(fileNumber), 0) : -1;
  for (;;) {
    // Polled once per file line: Escape stops before the next one is read;
    // another key waits for the page end.
    if (con.PollForStop(IsEscape) == TypedKey::Stop || p.files.GivenUp(kPrinterChannel) ||
        p.Check(p.files.AtEnd(fileNumber), true) ||
        (ownEnd >= 0 && p.Check(p.files.Position(fileNumber), 1) > ownEnd))
      break;
    PrintLine(p, fileNumber, p.Check(p.files.ReadLine(fileNumber), Text{}));
  }
  p.Check(p.files.WriteRecord(kPrinterChannel, kFormFeed));
  p.Check(p.files.Close(kPrinterChannel));

  // The cursor goes back where it stood, here too: it is the page end's
  // review cursor, and the status line is no row of the page.
  const BiosPos reviewCursor = con.GetCursorPos();
  con.ShowStatusField(kPrintFinished, kMessageColumn);
  con.SetCursorPos(reviewCursor);
  con.ShortPause();
  con.SetCursorShape(p.program.cursorShape);
}

}  // namespace paglet
