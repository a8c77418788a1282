#pragma once
// Page 0 of video memory on the terminal: CP437 glyphs in the DOS colours,
// the cursor in its shape, only the rows that changed since the last draw,
// and a window onto the screen when the terminal is smaller than 80x25.

#include <array>
#include <chrono>
#include <string>

#include "pc/video.h"
#include "terminal/screen_mapping.h"

namespace paglet {

class TerminalDisplay {
 public:
  using Clock = std::chrono::steady_clock;

  // Called once curses has the terminal, it sets up the colour pairs and
  // finds the cursor style capabilities.
  void Start(bool noColor, bool utf8);

  ColourDepth depth() const { return depth_; }
  // What resets the cursor style; empty when the terminal has none.
  const std::string& cursorStyleReset() const { return cursorStyleReset_; }

  void Attach(const Video& video);
  // Draws what changed since the last draw.
  void Draw();
  // Draws everything again, at the terminal's current size.
  void Redraw();
  // Puts the cursor style back as a child expects it, before the child gets
  // the terminal.
  void LeaveCursorStyle();
  // The terminal comes back from someone else: nothing on it is known.
  void TakeBack();

  // The notice that the terminal is smaller than the screen, shown once.
  bool noticeShowing() const { return noticeShowing_; }
  Clock::time_point noticeUntil() const { return noticeUntil_; }
  void EndNotice() { noticeShowing_ = false; }

 private:
  void DrawRow(int terminalRow, int screenRow);
  void DrawNotice();
  void ShowCursor(CursorStyle style);

  const Video* video_ = nullptr;
  ColourDepth depth_ = ColourDepth::Monochrome;
  bool utf8_ = true;
  // The terminfo Ss, or empty when the terminal has no Ss or no Se to undo it.
  std::string cursorStyleTemplate_;
  std::string cursorStyleReset_;  // The terminfo Se.

  // What the terminal shows: page 0 as last drawn, row by row.
  std::array<Cell, kScreenColumns * kScreenRows> shown_{};
  // A row not shown is drawn at the next Draw, whatever shown_ holds for it.
  std::array<bool, kScreenRows> rowShown_{};
  int top_ = 0;  // The first screen row and column the terminal shows.
  int left_ = 0;
  // While cursorKnown_, the terminal's cursor has the style cursor_.
  bool cursorKnown_ = false;
  CursorStyle cursor_ = CursorStyle::Hidden;
  // A cursor style was sent, so Se must undo it before a child runs.
  bool cursorShapeSet_ = false;

  // The notice is given at most once a run.
  bool noticeGiven_ = false;
  bool noticeShowing_ = false;
  // The notice stands on the terminal's top row, or on its bottom row while
  // the cursor is on the top one.
  int noticeRow_ = 0;
  Clock::time_point noticeUntil_{};
};

}  // namespace paglet
