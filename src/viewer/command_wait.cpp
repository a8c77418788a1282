#include "viewer/command_wait.h"

#include <algorithm>
#include <string_view>

#include "console/line_editor.h"
#include "output/capture.h"
#include "output/print_file.h"
#include "search/text_search.h"
#include "viewer/announce.h"
#include "viewer/edit_current_file.h"
#include "viewer/navigation.h"
#include "viewer/status_line.h"
#include "viewer/toggles.h"

namespace paglet {
namespace {

constexpr int kLastTextRow = kPageLines;  // Rows are 0-based here: this is screen row 24.
constexpr int kLastColumn = kScreenColumns - 1;
constexpr std::string_view kBlankRow = "blank";

// The key wait upper-cases the scan code of an extended key too: Ctrl+PgDn's
// 118, a lower-case v, arrives as 86, which is also Shift+F3's code. So
// Alt+F1, Alt+F6, Alt+F8 and Alt+F9 arrive as Up, Right, End and Down.
constexpr unsigned char kCtrlPgDnAsDelivered = 86;

struct CommandKey {
  Key key;  // The key is upper-cased.
  bool escaped = false;
  bool pageUp = false;
  bool leftOut = false;

  bool Is(char c) const { return key == Key::Character(c); }
};

using Matcher = bool (*)(const CommandKey&);
using Action = Step (*)(Paglet&, const CommandKey&);

struct Command {
  Matcher matches = nullptr;
  bool notInHelp = false;  // In help mode the key counts as any other key.
  Action act = nullptr;
};

template <unsigned char Scan>
bool Extended(const CommandKey& k) {
  return k.key == Key::Extended(Scan);
}

template <char... Letters>
bool Letter(const CommandKey& k) {
  return (k.Is(Letters) || ...);
}

bool LeftOut(const CommandKey& k) { return k.leftOut; }
bool Escaped(const CommandKey& k) { return k.escaped; }
bool PageUp(const CommandKey& k) { return k.pageUp; }
bool Digit(const CommandKey& k) { return k.key.character() >= '1' && k.key.character() <= '9'; }
bool Any(const CommandKey&) { return true; }

// The review cursor: the hardware cursor on rows 2-24, moved by the cursor
// keys and read back at the top of every cycle.
void PlaceReviewCursor(Paglet& p, int column, int row) {
  p.console.SetCursorPos(BiosPos{column, row});
}

// What the review cursor lands on, for a listener: the row it moved to, or
// the character it moved onto along its row.
void SayReviewRow(Paglet& p) {
  Console& con = p.console;
  const int row = con.GetCursorPos().row + 1;
  Text text;
  for (int column = 1; column <= kScreenColumns; ++column)
    text += static_cast<char>(con.ReadScreenChar(row, column));
  const bool blank = std::all_of(text.begin(), text.end(), [](char c) {
    return c == ' ' || IsSilentGlyph(static_cast<std::uint8_t>(c));
  });
  con.Say(blank ? Text(kBlankRow) : text);
}

void SayReviewCell(Paglet& p) {
  Console& con = p.console;
  const BiosPos at = con.GetCursorPos();
  con.SayCharacter(con.ReadScreenChar(at.row + 1, at.column + 1));
}

Step ReviewUp(Paglet& p, const CommandKey&) {
  ViewState& v = p.view;
  if (v.screenRow > 1) PlaceReviewCursor(p, v.outColumn, --v.screenRow);
  SayReviewRow(p);
  return Step::CommandWait;
}

Step ReviewDown(Paglet& p, const CommandKey&) {
  ViewState& v = p.view;
  if (v.screenRow < kLastTextRow) PlaceReviewCursor(p, v.outColumn, ++v.screenRow);
  SayReviewRow(p);
  return Step::CommandWait;
}

Step ReviewRight(Paglet& p, const CommandKey&) {
  ViewState& v = p.view;
  v.outColumn = v.outColumn < kLastColumn ? v.outColumn + 1 : 0;
  PlaceReviewCursor(p, v.outColumn, v.screenRow);
  SayReviewCell(p);
  return Step::CommandWait;
}

Step ReviewLeft(Paglet& p, const CommandKey&) {
  ViewState& v = p.view;
  v.outColumn = v.outColumn > 0 ? v.outColumn - 1 : kLastColumn;
  PlaceReviewCursor(p, v.outColumn, v.screenRow);
  SayReviewCell(p);
  return Step::CommandWait;
}

Step ReviewTop(Paglet& p, const CommandKey&) {
  PlaceReviewCursor(p, p.view.outColumn, 1);
  SayReviewRow(p);
  return Step::CommandWait;
}

Step ReviewBottom(Paglet& p, const CommandKey&) {
  PlaceReviewCursor(p, p.view.outColumn, kLastTextRow);
  SayReviewRow(p);
  return Step::CommandWait;
}

Step ToggleKeyAction(Paglet& p, const CommandKey& k) {
  Toggle(p, k.key.character());
  return Step::CommandWait;
}

Step Help(Paglet& p, const CommandKey&) {
  p.Check(p.files.Close(kViewedFileChannel));
  p.settings.helpMode = true;
  p.view.messageText = kHelpField;
  p.console.ShowStatusField(p.view.messageText, kNameFieldStart);
  p.view.fileNumber = kHelpChannel;
  p.console.ClearTextWindow();
  p.view.screenRow = 1;
  return Step::OpenViewedFileAtOpen;
}

Step Status(Paglet& p, const CommandKey&) {
  AnnounceStatus(p);
  return Step::CommandWait;
}

Step KeyLine(Paglet& p, const CommandKey&) {
  AnnounceKeyLine(p);
  return Step::CommandWait;
}

Step ShowAgain(Paglet& p, const CommandKey&) {
  ViewState& v = p.view;
  PositionAtPage(p, v.pageIndex);
  p.console.ClearTextWindow();
  v.outColumn = 0;
  v.screenRow = 1;
  p.console.SetCursorPos(BiosPos{0, 1});
  return Step::ReadStep;
}

// The page end can be left as before: the read position is kept, and the
// message field says "<More>" even where it said "<End of File>".
Step Print(Paglet& p, const CommandKey&) {
  const int file = p.view.fileNumber;
  const std::int64_t kept = p.Check(p.files.Position(file), 1);
  PrintFile(p, file, p.settings.printerDevice);
  p.view.messageText = "<More>";
  const BiosPos cursor = p.console.GetCursorPos();
  p.console.ShowStatusField(p.view.messageText, kMessageColumn);
  p.console.SetCursorPos(cursor);
  p.Check(p.files.SetPosition(file, kept));
  return Step::CommandWait;
}

Step LeaveDocument(const Paglet& p) {
  return p.settings.helpMode ? Step::LeaveHelp : Step::LeaveFile;
}

Step Leave(Paglet& p, const CommandKey&) { return LeaveDocument(p); }

Step Last(Paglet& p, const CommandKey&) { return TenthsInto(p, 10); }
Step First(Paglet& p, const CommandKey&) { return FirstPage(p); }
Step Tenths(Paglet& p, const CommandKey& k) { return TenthsInto(p, k.key.character() - '0'); }
Step Previous(Paglet& p, const CommandKey&) { return PreviousPage(p); }
Step Next(Paglet&, const CommandKey&) { return Step::NextPage; }
// Every page has its start before the search looks at them; an interrupted
// scan limits it to the pages reached.
Step Search(Paglet& p, const CommandKey& k) {
  if (const std::optional<Step> refitted = RefitPageStarts(p)) return *refitted;
  if (!p.pages.endKnown) {
    FindEndOfFile(p);
    p.view.stopRequest = false;
  }
  return SearchCommand(p, k.key.character());
}
Step CaptureKey(Paglet& p, const CommandKey&) { return CaptureCommand(p); }

Step Edit(Paglet& p, const CommandKey&) { return EditCurrentFile(p); }

Step FileOperations(Paglet&, const CommandKey&) { return Step::FileOperations; }

// The first entry that matches acts; in help mode those marked notInHelp
// are passed over.
constexpr Command kCommands[] = {
    {Extended<scan::kUp>, false, ReviewUp},
    {Extended<scan::kDown>, false, ReviewDown},
    {Extended<scan::kRight>, false, ReviewRight},
    {LeftOut, false, ReviewLeft},
    {Extended<scan::kHome>, false, ReviewTop},
    {Extended<scan::kEnd>, false, ReviewBottom},
    {Letter<'<', '>'>, false, Search},
    {Letter<'B'>, false, ToggleKeyAction},
    {Letter<'C'>, false, CaptureKey},
    {Letter<'D'>, false, ToggleKeyAction},
    {Letter<'E'>, false, Edit},
    {Letter<'F'>, true, ToggleKeyAction},
    {Letter<'H'>, true, Help},
    {Letter<'I'>, false, Status},
    {Letter<'/', '?'>, false, KeyLine},
    {Letter<'L'>, false, ToggleKeyAction},
    {Letter<'N'>, false, ToggleKeyAction},
    {Letter<'O'>, true, FileOperations},
    {Letter<'P'>, false, Print},
    {Letter<'R'>, false, ToggleKeyAction},
    {Letter<'S'>, false, ShowAgain},
    {Letter<'T'>, false, ToggleKeyAction},
    {Letter<'.'>, false, ToggleKeyAction},
    {Escaped, false, Leave},
    {Extended<kCtrlPgDnAsDelivered>, false, Last},
    {Extended<scan::kCtrlPgUp>, false, First},
    {Digit, false, Tenths},
    {PageUp, false, Previous},
    {Any, false, Next},
};

CommandKey WaitForCommand(Paglet& p) {
  const WaitedKey key = WaitKey(p.console, p.program.cursorShape);
  return CommandKey{key.key, key.escaped, key.pageUp, key.leftOut};
}

}  // namespace

Step CommandWait(Paglet& p) {
  ViewState& v = p.view;
  v.highlightMatches = false;
  p.console.SetCursorShape(p.program.cursorShape);
  const BiosPos review = p.console.GetCursorPos();
  v.outColumn = review.column;
  v.screenRow = review.row;
  if (p.settings.nonStop) return Step::NextPage;

  const CommandKey k = WaitForCommand(p);
  v.messageText.clear();
  for (const Command& command : kCommands) {
    if (command.notInHelp && p.settings.helpMode) continue;
    if (command.matches(k)) return command.act(p, k);
  }
  return Step::NextPage;
}

Step ContinueOrLeave(Paglet& p) {
  ViewState& v = p.view;
  if (v.stopRequest) {
    v.stopRequest = false;
    return LeaveDocument(p);
  }
  if (!v.rawLine.empty()) return Step::PieceStep;
  if (p.Check(p.files.AtEnd(v.fileNumber), true)) return LeaveDocument(p);
  return Step::ReadStep;
}

Step LeaveHelp(Paglet& p) {
  if (!p.settings.helpMode) return Step::LeaveFile;
  Console& con = p.console;
  // Keys kept from the pages of a document are not meant for the next.
  con.DropKeptKeys();
  ViewState& v = p.view;
  p.Check(p.files.Close(kHelpChannel));
  p.settings.helpMode = false;
  v.fileNumber = kViewedFileChannel;
  p.pages.endKnown = false;

  con.ClearTextWindow();
  con.ShowStatusField(NameField(v.baseName), kNameFieldStart);
  v.screenRow = 1;
  v.outColumn = 0;
  con.SetCursorPos(BiosPos{0, 1});
  return p.program.fileSpec.empty() ? Step::NewFileReset : Step::OpenViewedFileAtOpen;
}

Step LeaveFile(Paglet& p) {
  // Keys kept from the pages of a file are not meant for what follows it;
  // a page stopped by Escape comes here too.
  p.console.DropKeptKeys();
  p.Check(p.files.CloseAll());
  p.console.SetTextWindow(1, 24);
  p.console.ClearTextWindow();
  const Text& pattern = p.picker.savedPattern;
  if (p.picker.walkingNames) return Step::PickNext;
  if (pattern.find_first_of("*?") != Text::npos) {
    p.program.fileSpec = pattern;
    return Step::PickNext;
  }
  return Step::NewFileReset;
}

}  // namespace paglet
