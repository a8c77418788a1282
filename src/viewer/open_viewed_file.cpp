/*
 * Brings a document up in three stages, each ending in a call of the next, so that a caller can
 * enter at the stage it needs: name and frame, then opening the channel, then status line and
 * cleared text area. The last returns the step that reads the first line. The stages share the
 * channel number in the view, which the second sets and the third reads from.
 */
#include "viewer/open_viewed_file.h"

#include <string_view>

#include "output/print_file.h"
#include "viewer/help_document.h"
#include "viewer/key_line.h"
#include "viewer/navigation.h"
#include "viewer/status_line.h"

namespace paglet {
namespace {

// The key-line letters, each red while its setting is where its option
// letter puts it.
struct IndicatorLetter {
  char letter = ' ';
  bool ViewerSettings::*setting = nullptr;
  bool redWhen = true;
};

// Where redWhen is false the letter is red while the setting is off: F is red when filter is
// false.
constexpr IndicatorLetter kIndicatorLetters[] = {
    {'.', &ViewerSettings::sentence, true}, {'B', &ViewerSettings::beeps, true},
    {'D', &ViewerSettings::dirWrite, true}, {'F', &ViewerSettings::filter, false},
    {'L', &ViewerSettings::pause, true},    {'N', &ViewerSettings::nonStop, true},
    {'R', &ViewerSettings::returns, false}, {'T', &ViewerSettings::swap, false},
};

void DrawFrame(Paglet& p) {
  Console& con = p.console;
  const Text blankRow(kScreenColumns, ' ');
  con.SetColours(0, 7);
  con.SetTextWindow();
  for (const int row : {1, 25}) {
    con.MoveCursor(row, 1);
    con.WriteText(blankRow);
  }
  con.MoveCursor(1, 2);
  con.WriteText(p.program.keyLine);
  con.SetColours(p.program.normalFg, p.program.normalBg);
  // The letters come after the whole key line, which would paint over them; each call also leaves
  // the text window at rows 2 to 24.
  for (const IndicatorLetter& mark : kIndicatorLetters) {
    MarkKeyLetter(p, mark.letter, p.settings.*mark.setting == mark.redWhen);
  }
}

// The name after the first occurrence of the directory part.
Text BaseName(const Text& fileSpec, const Text& dirPart) {
  // With "DOCS/" as the directory part, "DOCS/a.txt" gives "a.txt"; a name without that part comes
  // back whole.
  const std::size_t at = fileSpec.find(dirPart);
  if (at == Text::npos) return fileSpec;
  return fileSpec.substr(at + dirPart.size());
}

}  // namespace

Step OpenViewedFile(Paglet& p) {
  ProgramState& prog = p.program;
  // A file confirmed by the picker arrives without its folder.
  if (prog.fileSpec.find(prog.dirPart) == Text::npos) prog.fileSpec = prog.dirPart + prog.fileSpec;
  DrawFrame(p);
  return OpenViewedFileAtOpen(p);
}

Step OpenViewedFileAtOpen(Paglet& p) {
  // Runs before the empty-name return too, so no page start of the document shown before outlives
  // this call.
  ResetPageStarts(p);
  if (p.program.fileSpec.empty()) return Step::NewFileReset;
  if (p.settings.helpMode) {
    p.view.fileNumber = kHelpChannel;
    p.Check(p.files.Open(HelpDocumentName(p.dos), kHelpChannel, OpenMode::Input));
  } else {
    p.view.fileNumber = kViewedFileChannel;
    const std::optional<Failure> failure =
        p.files.Open(p.program.fileSpec, kViewedFileChannel, OpenMode::Input);
    // Only a viewed file that opened sets this; the help document leaves it as it was.
    if (!failure) p.exitStatus = 0;
    p.Check(failure);
  }
  return OpenViewedFileAtStatus(p);
}

Step OpenViewedFileAtStatus(Paglet& p) {
  Console& con = p.console;
  ViewState& v = p.view;
  // What is left of a long line of the document shown before would be
  // written as this one's text.
  v.rawLine.clear();
  // These describe the line just cleared, and NextPage works out a page's start from them.
  v.lineWidths.clear();
  v.lineStyles = {};
  v.pieceStyles.clear();
  v.piece.clear();
  v.lineEndBytes = 0;

  con.SetColours(0, 7);
  con.SetTextWindow();
  WriteLengthField(p, p.Check(p.files.Length(v.fileNumber), 0));
  con.SetTextWindow(2, 24);
  if (p.settings.printOnOpen) {
    PrintFile(p, v.fileNumber, p.settings.printerDevice);
    // Printing reads the same channel, so the display has to go back to byte 1.
    p.Check(p.files.SetPosition(v.fileNumber, 1));
  }

  v.baseName = BaseName(p.program.fileSpec, p.program.dirPart);
  WriteOpeningStatus(p);

  con.SetColours(p.program.normalFg, p.program.normalBg);
  con.SetTextWindow(2, 24);
  con.ClearTextWindow();
  // Rows count from 0 here: 1 is the screen's row 2, just below the key line, and the cursor
  // position below matches it.
  v.screenRow = 1;
  v.outColumn = 0;
  con.SetCursorPos(BiosPos{0, 1});
  return Step::ReadStep;
}

}  // namespace paglet
