/*
 * Paints page 0 of the attached video memory through curses, after Start has set up colours and
 * Attach has named the memory. Draw picks the window that follows the cursor, repaints rows that
 * are altered or marked unshown, lays the notice over them and settles the cursor last. Around a
 * child's run, LeaveCursorStyle comes before the terminal is handed over and TakeBack after it,
 * which forgets the cursor's state and repaints through Redraw.
 */
#include "terminal/display.h"

#include <curses.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>

#include "pc/cp437.h"
#include "terminal/terminfo.h"

namespace paglet {
namespace {

constexpr auto kNoticeTime = std::chrono::seconds(3);
constexpr std::string_view kSmallTerminalNotice =
    " This terminal is smaller than 80x25: the view follows the cursor. ";

attr_t CursesAttributes(const CellStyle& style) {
  attr_t a = A_NORMAL;
  if (style.bold) a |= A_BOLD;
  if (style.dim) a |= A_DIM;
  if (style.blink) a |= A_BLINK;
  if (style.reverse) a |= A_REVERSE;
  if (style.underline) a |= A_UNDERLINE;
  return a;
}

ColourDepth FindColourDepth(bool noColor) {
  if (noColor || !has_colors() || start_color() == ERR) return ColourDepth::Monochrome;
  // COLOR_PAIRS counts pair 0 as well, so pair number 128 can be used only when there are more
  // than 128.
  if (COLORS >= 16 && COLOR_PAIRS > 128) return ColourDepth::Sixteen;
  if (COLORS >= 8 && COLOR_PAIRS >= 64) return ColourDepth::Eight;
  return ColourDepth::Monochrome;
}

}  // namespace

void TerminalDisplay::Start(bool noColor, bool utf8) {
  utf8_ = utf8;
  depth_ = FindColourDepth(noColor);
  for (const ColourPair& p : ColourPairs(depth_)) {
    init_pair(static_cast<short>(p.pair), static_cast<short>(p.foreground),
              static_cast<short>(p.background));
  }
  cursorStyleTemplate_ = Capability("Ss");
  cursorStyleReset_ = Capability("Se");
  if (cursorStyleReset_.empty()) cursorStyleTemplate_.clear();
}

void TerminalDisplay::Attach(const Video& video) {
  video_ = &video;
  rowShown_.fill(false);
}

void TerminalDisplay::LeaveCursorStyle() {
  // The flag is set only after a style was sent, and Start drops the style template when there is
  // no reset, so the string is not empty here.
  if (cursorShapeSet_) WriteTerminal(cursorStyleReset_);
}

void TerminalDisplay::TakeBack() {
  cursorKnown_ = false;
  cursorShapeSet_ = false;
  Redraw();
}

void TerminalDisplay::Redraw() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resizeterm(size.ws_row, size.ws_col);
  }
  if ((LINES < kScreenRows || COLS < kScreenColumns) && !noticeGiven_) {
    noticeGiven_ = true;
    noticeShowing_ = true;
    noticeUntil_ = Clock::now() + kNoticeTime;
  }
  erase();
  // Marking the rows unshown only refills stdscr; curses would still skip cells it believes are
  // already on the terminal. This makes the next refresh clear the terminal and send everything.
  clearok(curscr, TRUE);
  rowShown_.fill(false);
  Draw();
}

void TerminalDisplay::Draw() {
  if (video_ == nullptr) return;
  // Redraw calls Draw again, but it sets noticeGiven_ first if the terminal is still too small at
  // its current size, so the two do not call each other endlessly.
  if (!noticeGiven_ && (LINES < kScreenRows || COLS < kScreenColumns)) {
    Redraw();
    return;
  }
  if (noticeShowing_ &&
      (Clock::now() >= noticeUntil_ || (LINES >= kScreenRows && COLS >= kScreenColumns))) {
    noticeShowing_ = false;
  }
  const VideoPage& page = video_->pages[0];
  const int top = WindowStart(kScreenRows, LINES, page.cursor.row, true);
  const int left = WindowStart(kScreenColumns, COLS, page.cursor.column, false);
  // A shifted window puts other cells on each terminal row, so even rows whose video memory is
  // unchanged must be painted again.
  if (top != top_ || left != left_) {
    top_ = top;
    left_ = left;
    rowShown_.fill(false);
  }
  bool changed = false;
  const int rows = std::min(LINES, kScreenRows);
  for (int y = 0; y < rows; ++y) {
    const int row = top_ + y;
    const Cell* cells = &page.cells[row * kScreenColumns];
    if (rowShown_[row] && std::equal(cells, cells + kScreenColumns, &shown_[row * kScreenColumns]))
      continue;
    DrawRow(y, row);
    std::copy(cells, cells + kScreenColumns, &shown_[row * kScreenColumns]);
    rowShown_[row] = true;
    changed = true;
  }
  if (noticeShowing_) {
    const int row = page.cursor.row - top_ == 0 ? rows - 1 : 0;
    if (row != noticeRow_) rowShown_[top_ + noticeRow_] = false;
    noticeRow_ = row;
    rowShown_[top_ + row] = false;  // The row is drawn again once the notice goes.
    DrawNotice();
    changed = true;
  }
  const CursorStyle style = CursorStyleFor(video_->cursorShape, video_->cursorVisible);
  const int cursorY = page.cursor.row - top_;
  const int cursorX = page.cursor.column - left_;
  const bool inView = cursorY >= 0 && cursorY < LINES && cursorX >= 0 && cursorX < COLS;
  int y = 0;
  int x = 0;
  // Painting moves the curses cursor, and the refresh leaves the terminal's cursor where stdscr
  // has it, so it is put back before wnoutrefresh.
  getyx(stdscr, y, x);
  if (inView && (y != cursorY || x != cursorX)) {
    wmove(stdscr, cursorY, cursorX);
    changed = true;
  }
  const CursorStyle shown = inView ? style : CursorStyle::Hidden;
  // With no cell, position or style changed, nothing is sent, which keeps repeated calls cheap
  // while the program polls.
  if (!changed && cursorKnown_ && shown == cursor_) return;
  wnoutrefresh(stdscr);
  doupdate();
  ShowCursor(shown);
}

void TerminalDisplay::DrawRow(int terminalRow, int screenRow) {
  std::array<cchar_t, kScreenColumns> line{};
  const int columns = std::min(COLS, kScreenColumns);
  for (int x = 0; x < columns; ++x) {
    const Cell& cell = video_->pages[0].cells[screenRow * kScreenColumns + left_ + x];
    const CellStyle style = StyleFor(cell.attr, depth_);
    wchar_t glyph[2] = {L' ', L'\0'};
    // A hidden cell keeps the blank but still takes its colours, so its background shows.
    if (!style.hidden) {
      glyph[0] = utf8_ ? static_cast<wchar_t>(Cp437Glyph(cell.ch))
                       : static_cast<wchar_t>(Cp437Ascii(cell.ch));
    }
    setcchar(&line[x], glyph, CursesAttributes(style), static_cast<short>(style.pair), nullptr);
  }
  // This call neither wraps nor scrolls at the right edge, so the bottom right cell can be written
  // like any other.
  mvwadd_wchnstr(stdscr, terminalRow, 0, line.data(), columns);
}

void TerminalDisplay::DrawNotice() {
  const int columns = std::min<int>(COLS, static_cast<int>(kSmallTerminalNotice.size()));
  wattr_set(stdscr, A_REVERSE, 0, nullptr);
  mvwaddnstr(stdscr, noticeRow_, 0, kSmallTerminalNotice.data(), columns);
  wattr_set(stdscr, A_NORMAL, 0, nullptr);
}

void TerminalDisplay::ShowCursor(CursorStyle style) {
  if (cursorKnown_ && style == cursor_) return;
  // After TakeBack the cursor's visibility is unknown; counting it as hidden makes sure
  // curs_set(1) is sent.
  const bool wasHidden = !cursorKnown_ || cursor_ == CursorStyle::Hidden;
  cursorKnown_ = true;
  cursor_ = style;
  if (style == CursorStyle::Hidden) {
    curs_set(0);
    return;
  }
  if (wasHidden) curs_set(1);
  if (!cursorStyleTemplate_.empty()) {
    WriteTerminal(tiparm(cursorStyleTemplate_.c_str(), CursorStyleParameter(style)));
    cursorShapeSet_ = true;
  }
}

}  // namespace paglet
