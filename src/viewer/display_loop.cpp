#include "viewer/display_loop.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "scan/screen_line.h"
#include "search/text_folding.h"
#include "viewer/display_stops.h"
#include "viewer/key_line.h"
#include "viewer/line_layout.h"
#include "viewer/page_writer.h"
#include "viewer/status_line.h"

namespace paglet {
namespace {

// Whether a file line holds the search text, compared as the search
// compares it.
bool HoldsSearchText(const Paglet& p, std::string_view line) {
  return TextFolding(p.search.caseSensitive).Holds(line, p.search.searchText);
}

int TextAttrFor(const Paglet& p) {
  if (p.program.videoMode == kMonochromeTextMode) return 7;
  return p.settings.helpMode ? 2 : 5;
}

// Acts on a key polled while a page is written. True when Escape or Ctrl+C
// stopped the display.
bool TakePolledKey(Paglet& p) {
  const Key polled = p.console.PollNewKey();
  if (!polled) return false;
  const Key key = UpperCaseAz(polled);
  ViewerSettings& s = p.settings;
  const bool runningOn = s.nonStop;

  if (key == Key::Character('.')) ToggleSentence(p);
  Text message;
  if (key == Key::Character('L')) {
    s.pause = !s.pause;
    MarkKeyLetter(p, 'L', s.pause);
    message = ToggleMessage(kPauseLabel, s.pause);
  } else if (key == Key::Character('N')) {
    s.nonStop = !s.nonStop;
    MarkKeyLetter(p, 'N', s.nonStop);
    message = ToggleMessage(kNonStopLabel, s.nonStop);
    // The pages run on without a page end for the kept keys to act at.
    if (s.nonStop) p.console.DropKeptKeys();
  } else if (IsStopKey(key)) {
    p.view.stopRequest = true;
    return true;
  }
  p.view.messageText = message;
  if (key != Key::Character('.') && message.empty()) {
    // Any other key waits for the page end, where it acts as if typed
    // there; pages that run on throw it away. Either way it costs no pause:
    // behind a held-down key the pauses would keep the screen changing long
    // after it is let go.
    if (!runningOn) p.console.KeepKey(polled);
    p.console.ShowStatusField(p.view.messageText, kMessageColumn);
    return false;
  }
  // A "." has had its label for one pause; this blanks it again.
  p.console.ShortPause();
  p.console.ShowStatusField(p.view.messageText, kMessageColumn);
  p.console.ShortPause();
  return false;
}

// The message at the end of the text: a compressed file whose data was
// damaged says so there, since its text ends early.
Text EndOfTextMessage(const Paglet& p) {
  const Compression damaged = p.files.DamagedCompression(p.view.fileNumber);
  if (damaged == Compression::None) return "<End of File>";
  return "<Damaged " + Text(CompressionName(damaged)) + ">";
}

bool AtEndOfDocument(Paglet& p) {
  return p.view.rawLine.empty() && p.Check(p.files.AtEnd(p.view.fileNumber), true);
}

Step AfterTheScreenLine(Paglet& p) {
  ViewState& v = p.view;
  p.console.SetCursorPos(BiosPos{0, v.screenRow});
  v.outColumn = 0;
  v.textAttr = TextAttrFor(p);

  if (v.screenRow < kPageLines && p.settings.pause && PauseWait(p)) return Step::ContinueOrLeave;
  if (v.screenRow >= kPageLines || AtEndOfDocument(p)) return Step::PageEnd;

  ++v.screenRow;
  p.console.SetCursorPos(BiosPos{0, v.screenRow});
  return v.rawLine.empty() ? Step::ReadStep : Step::PieceStep;
}

// A file line longer than the line reader's piece comes in several; they
// are laid out as the one line they are, so a screen line never breaks at
// a piece's end, and a page that starts inside the line, read again from
// there, is cut as it was.
void TakeTheRestOfALongLine(Paglet& p) {
  ViewState& v = p.view;
  while (v.rawLine.size() <= kScreenLineWidth && v.lineEndBytes == 0 &&
         !p.Check(p.files.AtEnd(v.fileNumber), true)) {
    ByteWidths moreWidths;
    LineStyles moreStyles{.carried = v.lineStyles.carried};
    Text more = p.Check(p.files.ReadLine(v.fileNumber, moreWidths, moreStyles), Text{});
    v.lineEndBytes = p.files.LastLineEndBytes(v.fileNumber);
    SubstituteFormFeeds(more);
    AppendWidths(v.lineWidths, v.rawLine.size(), moreWidths, more.size());
    AppendStyles(v.lineStyles, v.rawLine.size(), moreStyles);
    AppendChars(v.lineChars, v.rawLine.size(), p.files.LastLineChars(v.fileNumber), more.size());
    v.rawLine += more;
  }
}

}  // namespace

Step ReadStep(Paglet& p) {
  ViewState& v = p.view;
  // A page written again may find the file shrunk since it was last read;
  // a look at the file per page is cheap, per line it is not.
  if (v.screenRow == 1) p.files.Recheck(v.fileNumber);
  if (p.Check(p.files.AtEnd(v.fileNumber), true)) {
    p.console.Beep();
    return Step::CommandWait;
  }
  v.rawLine = p.Check(p.files.ReadLine(v.fileNumber, v.lineWidths, v.lineStyles), Text{});
  v.lineEndBytes = p.files.LastLineEndBytes(v.fileNumber);
  v.lineChars = p.files.LastLineChars(v.fileNumber);
  SubstituteFormFeeds(v.rawLine);
  v.lineMatches = !v.highlightMatches || HoldsSearchText(p, v.rawLine);
  return Step::PieceStep;
}

Step PieceStep(Paglet& p) {
  ViewState& v = p.view;
  if (TakePolledKey(p)) return Step::ContinueOrLeave;
  TakeTheRestOfALongLine(p);
  LayOutPiece(v.rawLine, v.piece, p.settings.returns, v.lineStyles, v.pieceStyles, v.lineChars,
              v.pieceChars);
  // The row comes from whoever started the page; the table stays in bounds.
  const int line = std::clamp(v.screenRow, 1, kPageLines) - 1;
  // A page that ends early leaves no text of the page before for capture.
  if (line == 0) v.pageLines.fill({});
  v.pageLines[static_cast<std::size_t>(line)] = v.piece;
  v.textAttr = TextAttrFor(p);
  if (!WritePiece(p)) return Step::ContinueOrLeave;
  return AfterTheScreenLine(p);
}

Step PageEnd(Paglet& p) {
  Console& con = p.console;
  ViewerSettings& s = p.settings;
  ViewState& v = p.view;

  if (s.beeps) con.Beep();
  UpdateStatusLine(p);
  FollowLength(p);
  if (AtEndOfDocument(p)) {
    s.nonStop = false;
    MarkKeyLetter(p, 'N', false);
    // A text that a Ctrl+Z cut short says where, so that a binary file cut
    // near its start is not taken for a short one.
    if (const std::optional<std::int64_t> at =
            p.Check(p.files.CtrlZBeforeEnd(v.fileNumber), std::nullopt)) {
      v.messageText = "^Z at " + LongToText(*at);
      con.ShowStatusField(v.messageText, kMessageColumn);
      con.ShortPause();
    }
    v.messageText = EndOfTextMessage(p);
    con.Beep();
  } else {
    v.messageText = "<More>";
  }
  // The pause gives the eye a moment before the message; a key answers it
  // the moment it arrives.
  con.ShortPauseUnlessKey();
  if (!s.nonStop) con.ShowStatusField(v.messageText, kMessageColumn);
  con.SetCursorPos(BiosPos{0, v.screenRow});
  return Step::CommandWait;
}

}  // namespace paglet
