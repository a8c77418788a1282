#include "terminal/terminal_backend.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "pc/cp437.h"
#include "terminal/key_decoder.h"

namespace paglet {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

constexpr nanoseconds kFrameInterval = milliseconds(16);  // about 60 frames a second
constexpr nanoseconds kInputInterval = milliseconds(4);
constexpr milliseconds kEscapeDelay{25};
constexpr auto kNoticeTime = std::chrono::seconds(3);
constexpr std::string_view kSmallTerminalNotice =
    " This terminal is smaller than 80x25: the view follows the cursor. ";

// The coarse clock costs no system call: PollKey may read it every time.
nanoseconds CheapNow() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  return std::chrono::seconds(ts.tv_sec) + nanoseconds(ts.tv_nsec);
}

void WriteTerminal(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// A terminfo string, or empty when the terminal lacks the capability.
std::string Capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

// Terminfo strings may hold padding, "$<5>", that only tputs understands;
// the reset string is written without it.
std::string WithoutPadding(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '$' && i + 1 < s.size() && s[i + 1] == '<') {
      const std::size_t close = s.find('>', i);
      if (close != std::string_view::npos) {
        i = close;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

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
  if (COLORS >= 16 && COLOR_PAIRS > 128) return ColourDepth::Sixteen;
  if (COLORS >= 8 && COLOR_PAIRS >= 64) return ColourDepth::Eight;
  return ColourDepth::Monochrome;
}

}  // namespace

TerminalBackend::TerminalBackend(const TerminalOptions& options) : speech_(options.speechCommand) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    throw TerminalUnusable("standard input and output must be a terminal");
  }
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') throw TerminalUnusable("TERM is not set");
  std::setlocale(LC_CTYPE, "");
  utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;

  // Before curses changes the terminal modes, so that they can be restored.
  signals_ = std::make_unique<TerminalSignals>(STDOUT_FILENO);
  screen_ = newterm(nullptr, stdout, stdin);
  if (screen_ == nullptr)
    throw TerminalUnusable(std::string("unknown terminal type \"") + term + "\"");
  if (Capability("cup").empty()) {
    endwin();
    delscreen(screen_);
    throw TerminalUnusable(std::string("the terminal type \"") + term +
                           "\" cannot place the cursor");
  }
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  typeahead(-1);  // keys are read here, never by curses
  leaveok(stdscr, FALSE);

  depth_ = FindColourDepth(options.noColor);
  for (const ColourPair& p : ColourPairs(depth_)) {
    init_pair(static_cast<short>(p.pair), static_cast<short>(p.foreground),
              static_cast<short>(p.background));
  }
  cursorStyleTemplate_ = Capability("Ss");
  cursorStyleReset_ = Capability("Se");
  if (cursorStyleReset_.empty()) cursorStyleTemplate_.clear();

  std::string reset;
  for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"})
    reset += WithoutPadding(Capability(name));
  reset += cursorStyleReset_;
  signals_->Arm(reset);
  erase();
}

TerminalBackend::~TerminalBackend() {
  if (cursorShapeSet_) WriteTerminal(cursorStyleReset_);
  endwin();
  signals_->Disarm();
  delscreen(screen_);
}

void TerminalBackend::Attach(const Video& video) {
  video_ = &video;
  rowShown_.fill(false);
}

KeyCode TerminalBackend::PollKey() {
  const nanoseconds now = CheapNow();
  if (keys_.empty() && now - lastInputCheck_ >= kInputInterval) {
    lastInputCheck_ = now;
    ReadInput(milliseconds(0));
  }
  if (now - lastDraw_ >= kFrameInterval) Draw();
  if (keys_.empty()) return {};
  KeyCode key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

void TerminalBackend::WaitForKey() {
  speech_.Cut();
  Draw();
  while (keys_.empty()) {
    if (closed_) throw InputClosed();
    const bool noticeWasShowing = noticeShowing_;
    ReadInput(UntilNextEvent());
    if (noticeWasShowing) Draw();
  }
}

double TerminalBackend::TimeOfDay() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  localtime_r(&ts.tv_sec, &local);
  const double seconds =
      local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + ts.tv_nsec / 1e9;
  return std::floor(seconds * kTicksPerSecond) / kTicksPerSecond;
}

void TerminalBackend::Sleep(double seconds) {
  speech_.Cut();
  Draw();
  Pause(seconds);
}

void TerminalBackend::WaitForHost(int hostFd, short events, double seconds) {
  speech_.Cut();
  Draw();
  const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                   std::chrono::duration<double>(seconds));
  // A terminal that has gone leaves the host file and the time to wait on.
  while (keys_.empty()) {
    const Clock::time_point now = Clock::now();
    if (now >= end) return;
    milliseconds wait = std::chrono::ceil<milliseconds>(end - now);
    const milliseconds next = UntilNextEvent();
    if (next.count() >= 0) wait = std::min(wait, next);
    if (ReadInput(wait, hostFd, events)) return;
  }
}

void TerminalBackend::Tone(int, double ticks) {
  Draw();
  beep();
  Pause(ticks / kTicksPerSecond);
}

int TerminalBackend::RunChild(const std::function<int()>& child) {
  speech_.Cut();
  Draw();
  if (cursorShapeSet_) WriteTerminal(cursorStyleReset_);
  def_prog_mode();
  endwin();
  // Taken back however the child's run ends: a failure inside it unwinds
  // through here.
  struct TakeBack {
    TerminalBackend& terminal;
    ~TakeBack() { terminal.TakeBackTerminal(); }
  } takeBack{*this};
  TerminalSignals::ChildRun letSignalsPass;
  return child();
}

void TerminalBackend::TakeBackTerminal() {
  reset_prog_mode();
  cursorKnown_ = false;
  cursorShapeSet_ = false;
  Redraw();
}

void TerminalBackend::Redraw() {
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
  clearok(curscr, TRUE);
  rowShown_.fill(false);
  Draw();
}

void TerminalBackend::Draw() {
  lastDraw_ = CheapNow();
  if (video_ == nullptr) return;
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
    rowShown_[top_ + row] = false;  // drawn again once the notice goes
    DrawNotice();
    changed = true;
  }
  const CursorStyle style = CursorStyleFor(video_->cursorShape, video_->cursorVisible);
  const int cursorY = page.cursor.row - top_;
  const int cursorX = page.cursor.column - left_;
  const bool inView = cursorY >= 0 && cursorY < LINES && cursorX >= 0 && cursorX < COLS;
  int y = 0;
  int x = 0;
  getyx(stdscr, y, x);
  if (inView && (y != cursorY || x != cursorX)) {
    wmove(stdscr, cursorY, cursorX);
    changed = true;
  }
  const CursorStyle shown = inView ? style : CursorStyle::Hidden;
  if (!changed && cursorKnown_ && shown == cursor_) return;
  wnoutrefresh(stdscr);
  doupdate();
  ShowCursor(shown);
}

void TerminalBackend::DrawRow(int terminalRow, int screenRow) {
  std::array<cchar_t, kScreenColumns> line{};
  const int columns = std::min(COLS, kScreenColumns);
  for (int x = 0; x < columns; ++x) {
    const Cell& cell = video_->pages[0].cells[screenRow * kScreenColumns + left_ + x];
    const CellStyle style = StyleFor(cell.attr, depth_);
    wchar_t glyph[2] = {L' ', L'\0'};
    if (!style.hidden) {
      glyph[0] = utf8_ ? static_cast<wchar_t>(Cp437Glyph(cell.ch))
                       : static_cast<wchar_t>(Cp437Ascii(cell.ch));
    }
    setcchar(&line[x], glyph, CursesAttributes(style), static_cast<short>(style.pair), nullptr);
  }
  mvwadd_wchnstr(stdscr, terminalRow, 0, line.data(), columns);
}

void TerminalBackend::DrawNotice() {
  const int columns = std::min<int>(COLS, static_cast<int>(kSmallTerminalNotice.size()));
  wattr_set(stdscr, A_REVERSE, 0, nullptr);
  mvwaddnstr(stdscr, noticeRow_, 0, kSmallTerminalNotice.data(), columns);
  wattr_set(stdscr, A_NORMAL, 0, nullptr);
}

void TerminalBackend::ShowCursor(CursorStyle style) {
  if (cursorKnown_ && style == cursor_) return;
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

std::chrono::milliseconds TerminalBackend::UntilNextEvent() const {
  const Clock::time_point now = Clock::now();
  milliseconds wait(-1);
  auto sooner = [&](Clock::time_point at) {
    const auto left = std::chrono::ceil<milliseconds>(std::max(at - now, Clock::duration::zero()));
    if (wait.count() < 0 || left < wait) wait = left;
  };
  if (!input_.empty()) sooner(inputDeadline_);
  if (noticeShowing_) sooner(noticeUntil_);
  return wait;
}

bool TerminalBackend::ReadInput(milliseconds timeout, int hostFd, short events) {
  pollfd fds[3] = {{closed_ ? -1 : STDIN_FILENO, POLLIN, 0},
                   {signals_->resizeFd(), POLLIN, 0},
                   {hostFd, events, 0}};
  const int ready = poll(fds, 3, static_cast<int>(timeout.count()));
  if (ready > 0 && (fds[1].revents & POLLIN) && signals_->TakeResize()) Redraw();
  if (ready > 0 && fds[0].revents != 0) {
    std::array<char, 256> buffer{};
    const ssize_t n = read(STDIN_FILENO, buffer.data(), buffer.size());
    if (n > 0) {
      input_.append(buffer.data(), static_cast<std::size_t>(n));
      inputDeadline_ = Clock::now() + kEscapeDelay;
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      closed_ = true;  // the terminal has gone
    }
  }
  DecodeInput();
  return ready > 0 && fds[2].revents != 0;
}

void TerminalBackend::DecodeInput() {
  const bool moreMayFollow = !closed_ && Clock::now() < inputDeadline_;
  while (!input_.empty()) {
    const DecodedKey d = DecodeKey(input_, moreMayFollow);
    if (d.kind == DecodedKey::Kind::NeedMore) break;
    if (d.kind == DecodedKey::Kind::Key) {
      keys_.push_back(d.key);
      if (noticeShowing_) noticeShowing_ = false;
    }
    input_.erase(0, d.length);
  }
}

void TerminalBackend::Pause(double seconds) {
  const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                   std::chrono::duration<double>(seconds));
  for (;;) {
    const Clock::time_point now = Clock::now();
    if (now >= end) return;
    milliseconds wait = std::chrono::ceil<milliseconds>(end - now);
    const milliseconds next = UntilNextEvent();
    if (next.count() >= 0) wait = std::min(wait, next);
    ReadInput(wait);
  }
}

}  // namespace paglet
