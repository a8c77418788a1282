#include "startup/start_up.h"

#include <string_view>

#include "console/console.h"
#include "files/version.h"
#include "pc/cp437.h"
#include "startup/file_name_prompt.h"
#include "viewer/key_line.h"

namespace paglet {
namespace {

bool Contains(std::string_view text, char c) { return text.find(c) != std::string_view::npos; }

}  // namespace

Step StartUp(Paglet& p) {
  Console& con = p.console;
  ProgramState& prog = p.program;

  // The error trap is always installed: every failure reaches Paglet::Raise.
  p.pages = PageStarts{};

  // DOS writes the blank in the colours its console is using; read them back.
  con.SetCursorPos(BiosPos{0, 1});
  con.DosPutChar(' ');
  con.SetCursorPos(BiosPos{0, 1});
  prog.startAttr = con.GetAttrAtCursor();

  prog.videoMode = con.GetVideoMode().mode;
  if (prog.videoMode == kMonochromeTextMode) {
    prog.cursorShape = kNormalShapeMono;
    prog.normalFg = 7;
    prog.normalBg = 0;
  } else {
    // A background above 7 is kept as it is: it shows as blinking text, as
    // it did in the user's own console.
    prog.cursorShape = kNormalShapeColour;
    prog.normalBg = prog.startAttr / 16;
    prog.normalFg = prog.startAttr % 16;
  }
  con.SetColours(prog.normalFg, prog.normalBg);
  con.SetCursorShape(prog.cursorShape);

  con.SetTextWindow();
  con.ClearTextWindow();

  prog.fileSpec = Text(Trim(p.commandTail));
  p.settings.beeps = false;
  p.settings.dirWrite = false;

  // Names to walk start with the option block, if any, like a pattern.
  if (prog.fileSpec.empty() && !p.picker.namesPending) return Step::NewFileReset;
  const Step next = TakeFileSpec(p);
  // A run given something to view fails until it has shown a file.
  if (!prog.fileSpec.empty() || p.picker.namesPending) p.exitStatus = 1;
  return next;
}

Step NewFileReset(Paglet& p) {
  Console& con = p.console;
  ProgramState& prog = p.program;

  con.MoveCursor(25, 1);
  con.WriteText(Text(kScreenColumns, ' '));
  p.view.pageLines = {};
  p.pages = PageStarts{};

  if (!prog.versionShown) {
    con.SetTextWindow();
    con.ClearTextWindow();
    ShowVersion(p, prog.versionShown);
    con.ShortPause();
  }

  const bool dirPartContained = prog.dirPart.empty()
                                    ? !prog.fileSpec.empty()
                                    : prog.fileSpec.find(prog.dirPart) != Text::npos;
  if (!dirPartContained) prog.fileSpec = prog.dirPart + prog.fileSpec;

  return Step::FileNamePrompt;
}

void ApplyOptions(Paglet& p) {
  ViewerSettings& s = p.settings;
  ProgramState& prog = p.program;
  const std::string_view letters = s.optionLetters;

  s.printerDevice = "LPT1:";
  s.returns = true;
  s.nonStop = false;
  s.pause = false;
  prog.keyLine = Text(kKeyLine);

  // The digits in this order, so the last one present wins.
  static constexpr std::pair<char, std::string_view> kPrinters[] = {
      {'1', "LPT1:"}, {'2', "LPT2:"}, {'3', "COM1:"}, {'4', "COM2:"}};
  for (const auto& [digit, device] : kPrinters) {
    if (Contains(letters, digit)) s.printerDevice = Text(device);
  }
  // A letter only ever moves its setting into the state it selects.
  if (Contains(letters, 'B')) s.beeps = true;
  if (Contains(letters, 'D')) s.dirWrite = true;
  if (Contains(letters, 'F')) s.filter = false;
  if (Contains(letters, 'H')) s.helpMode = true;
  if (Contains(letters, 'L')) s.pause = true;
  if (Contains(letters, 'N')) s.nonStop = true;
  if (Contains(letters, 'P')) s.printOnOpen = true;
  if (Contains(letters, 'R')) s.returns = false;
  if (Contains(letters, 'T')) s.swap = false;
  if (Contains(letters, 'W')) {
    // On a colour display W only makes the monochrome choices; the colours
    // and the cursor stay the user's.
    if (prog.videoMode != kMonochromeTextMode) s.monoForced = true;
    prog.videoMode = kMonochromeTextMode;
    if (!s.monoForced) {
      prog.cursorShape = kNormalShapeMono;
      prog.normalFg = 7;
      prog.normalBg = 0;
      p.console.SetColours(7, 0);
      p.console.SetCursorShape(prog.cursorShape);
    }
  }
  if (Contains(letters, '.')) s.sentence = true;
}

}  // namespace paglet
