#include "output/capture.h"

#include <algorithm>
#include <cstdint>

#include "console/line_editor.h"
#include "core/probe_existence.h"
#include "core/view_state.h"
#include "dos/dos_names.h"
#include "pc/cp437.h"
#include "pc/failure.h"

namespace paglet {
namespace {

constexpr std::uint16_t kHalfBlock = 0x0407;
constexpr int kFirstRow = 1;  // Rows are 0-based here: this is screen row 2.
constexpr int kLastRow = kPageLines;
constexpr std::string_view kDefaultName = "PAGLET.CAP";
constexpr std::string_view kCaptureOn = "Capture: ON";
constexpr std::string_view kCaptureOff = "Capture: OFF";
constexpr std::string_view kAskAction = "Print/Save/Abort:";
constexpr std::string_view kAskName = "File name:";
constexpr std::string_view kAskAppend = "Append or Overwrite?:";
constexpr int kActionColumn = 60;
constexpr int kPromptColumn = 38;  // Both "File name:" and the append question start here.
constexpr int kNameColumnBase = 50;
constexpr int kNameWidth = 28;
constexpr int kAppendColumnBase = 60;
constexpr int kStatusRow = 25;
constexpr std::string_view kFormFeed = "\f";

enum class Output { None, Print };

struct Block {
  int first = kFirstRow;
  int last = kFirstRow;
};

struct Answer {
  Text text;
  bool escaped = false;
};

const Text& LineOf(const Paglet& p, int row) {
  return p.view.pageLines[static_cast<std::size_t>(row - 1)];
}

// Gives a row's text in the viewed file's own encoding: a UTF-8 file's
// capture is UTF-8.
Text RecordOf(const Paglet& p, int row) {
  return p.files.InFileEncoding(p.view.fileNumber, LineOf(p, row));
}

int TextAttr(const Paglet& p) {
  if (p.program.videoMode == kMonochromeTextMode) return 7;
  return p.settings.helpMode ? 2 : 5;
}

int MarkingAttr(const Paglet& p) {
  const int attr = TextAttr(p);
  if (p.program.videoMode == kMonochromeTextMode && !p.settings.monoForced) {
    return attr == 15 ? 7 : 15;
  }
  return (attr % 16) * 16 + attr / 16;
}

void UseNormalColours(Paglet& p) { p.console.SetColours(p.program.normalFg, p.program.normalBg); }

// Edits one field on the status row in black on light grey; with echo on,
// the field's text is shown first.
Answer AskOnStatusRow(Paglet& p, int columnBase, int width, const Text& field, bool echo) {
  Console& con = p.console;
  con.SetColours(0, 7);
  if (echo) {
    Text shown = field;
    shown.resize(static_cast<std::size_t>(width), ' ');
    con.MoveCursor(kStatusRow, columnBase + 1);
    con.WriteText(shown);
  }
  const FieldResult edited = EditField(con, {.normalShape = p.program.cursorShape,
                                             .row = kStatusRow,
                                             .columnBase = columnBase,
                                             .width = width,
                                             .field = field,
                                             .echo = echo});
  UseNormalColours(p);
  // An empty answer takes the field's text as the edit left it.
  return {edited.text.empty() ? edited.field : edited.text, edited.escaped};
}

void MarkRow(Paglet& p, int row) {
  p.console.SetCursorPos(BiosPos{0, row});
  WriteMarked(p, LineOf(p, row));
}

// Up and Down move the cursor in its column; a row reached outside the
// block joins it.
void MoveWithin(Paglet& p, Block& block, int step) {
  BiosPos cursor = p.console.GetCursorPos();
  const int row = cursor.row + step;
  if (row < kFirstRow || row > kLastRow) return;
  cursor.row = row;
  p.console.SetCursorPos(cursor);
  if (row < block.first || row > block.last) {
    block.first = std::min(block.first, row);
    block.last = std::max(block.last, row);
    WriteMarked(p, LineOf(p, row));
  }
}

// A name with a drive, from a root or already holding the viewed file's
// folder names its folder itself; any other is put into that folder.
Text Placed(const Text& name, const Text& dirPart) {
  const DosNameParts parts = SplitDosName(name);
  if (parts.drive || parts.absolute || name.find(dirPart) != Text::npos) return name;
  return dirPart + name;
}

// Gives the name typed, checked and placed, or an empty one when the name
// was escaped. The viewed file's name and a wildcard are asked for again.
Text AskForName(Paglet& p) {
  p.console.ShowStatusField(kAskName, kPromptColumn);
  for (;;) {
    const Answer answer = AskOnStatusRow(p, kNameColumnBase, kNameWidth, Text(kDefaultName), true);
    if (answer.escaped) return {};
    const Text& name = answer.text;
    if (name == p.program.fileSpec || name.find_first_of("*?") != Text::npos) continue;
    Text placed = Placed(name, p.program.dirPart);
    // Any other name of the viewed file too: while help is shown no open
    // channel would keep it from being emptied.
    if (p.dos.SameFile(placed, p.program.fileSpec)) continue;
    return placed;
  }
}

// Save appends to an existing file after a record of one blank, or writes
// the file anew. A save never prints.
void Save(Paglet& p, const Block& block) {
  const Text name = AskForName(p);
  if (name.empty()) return;

  bool append = false;
  if (ProbeExistence(p, name) == Failure::FileAlreadyExists) {
    p.console.ShowStatusField(kAskAppend, kPromptColumn);
    p.console.DropWaitingKeys();
    const Answer answer = AskOnStatusRow(p, kAppendColumnBase, 1, "A", true);
    if (answer.escaped) return;
    append = UpperCaseAz(answer.text) != "O";
  }

  // Others may have put a link or a file of their own under the name.
  p.Check(p.files.Open(name, kPrinterChannel, append ? OpenMode::Append : OpenMode::Output,
                       SharedFolder::OwnFilesOnly));
  if (append) p.Check(p.files.WriteRecord(kPrinterChannel, " "));
  for (int row = block.first; row <= block.last; ++row) {
    p.Check(p.files.WriteRecord(kPrinterChannel, RecordOf(p, row)));
  }
  p.Check(p.files.Close(kPrinterChannel));
}

// Shows the block's rows unmarked again, prints them when asked, and leaves
// "Capture: OFF" in the message field.
void Finish(Paglet& p, const Block& block, Output output) {
  Console& con = p.console;
  const bool printing = output == Output::Print;
  if (printing) p.Check(p.files.Open(p.settings.printerDevice, kPrinterChannel, OpenMode::Output));
  const int unmarked = p.program.videoMode == kMonochromeTextMode ? 7 : TextAttr(p);
  con.SetColours(unmarked, 0);
  for (int row = block.first; row <= block.last; ++row) {
    con.MoveCursor(row + 1, 1);
    con.WriteText(LineOf(p, row));
    if (printing) p.Check(p.files.WriteRecord(kPrinterChannel, RecordOf(p, row)));
  }
  if (printing) {
    p.Check(p.files.WriteRecord(kPrinterChannel, kFormFeed));
    p.Check(p.files.Close(kPrinterChannel));
  }
  con.ShowStatusField(Text(39, ' '), kPromptColumn);
  con.ShowStatusField(kCaptureOff, kMessageColumn);
}

// Asks with one key whether to print, save or abandon the block.
void Ask(Paglet& p, const Block& block) {
  p.console.ShowStatusField(kAskAction, kActionColumn);
  p.console.SetCursorShape(p.program.cursorShape);
  const Answer answer = AskOnStatusRow(p, 79, 1, "", false);
  const Text key = UpperCaseAz(answer.text);
  if (!answer.escaped && key == "S") {
    Save(p, block);
    return Finish(p, block, Output::None);
  }
  Finish(p, block, !answer.escaped && key == "P" ? Output::Print : Output::None);
}

}  // namespace

void WriteMarked(Paglet& p, std::string_view text) {
  Console& con = p.console;
  const int row = con.GetCursorPos().row;
  const auto attr = static_cast<std::uint8_t>(MarkingAttr(p));
  // A row marked is heard, though its characters stay the same.
  const HearingScope heard(con.pc(), Hearing::Always);
  for (std::size_t i = 0; i < text.size() && i < static_cast<std::size_t>(kScreenColumns); ++i) {
    con.SetCursorPos(BiosPos{static_cast<int>(i), row});
    con.PutCharAttr(static_cast<std::uint8_t>(text[i]), attr);
  }
  con.SetCursorPos(BiosPos{0, row});
}

void CaptureLines(Paglet& p) {
  Console& con = p.console;
  const int start = std::clamp(con.GetCursorPos().row, kFirstRow, kLastRow);
  Block block{start, start};
  MarkRow(p, start);
  con.ShowStatusField(kCaptureOn, kMessageColumn);
  con.SetCursorPos(BiosPos{0, start});
  con.SetCursorShape(kHalfBlock);

  for (;;) {
    const WaitedKey waited = WaitKey(con, kHalfBlock);
    const Key key = waited.key;
    if (waited.escaped) return Finish(p, block, Output::None);
    if (key == keys::kUp) {
      MoveWithin(p, block, -1);
    } else if (key == keys::kDown) {
      MoveWithin(p, block, 1);
    } else if (key == keys::kHome) {
      for (int row = kFirstRow; row < block.first; ++row) MarkRow(p, row);
      block.first = kFirstRow;
    } else if (key == keys::kEnd) {
      for (int row = block.last + 1; row <= kLastRow; ++row) MarkRow(p, row);
      block.last = kLastRow;
    } else if (key == Key::Character('S')) {
      Save(p, block);
      return Finish(p, block, Output::None);
    } else if (key == Key::Character('P')) {
      return Finish(p, block, Output::Print);
    } else {
      return Ask(p, block);
    }
  }
}

Step CaptureCommand(Paglet& p) {
  Console& con = p.console;
  CaptureLines(p);
  con.MoveCursor(25, 40);
  con.SetColours(0, 7);
  con.WriteText("File: " + p.view.baseName);
  UseNormalColours(p);
  con.SetCursorPos(BiosPos{0, kLastRow});
  return Step::CommandWait;
}

}  // namespace paglet
