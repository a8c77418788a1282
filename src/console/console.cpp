/*
 * Draws into the cells of video page 0, takes keys from the back end and times pauses by its
 * clock. Text output keeps its own cursor and copies it to the hardware cursor, while the BIOS and
 * DOS style routines work at the hardware cursor alone, so mixing them needs a MoveCursor before
 * text output resumes at a chosen place. Keys pass through two stores ahead of the back end, kept_
 * and then waiting_, and reading them in that order preserves the order of typing. Page 1 serves
 * only for announcements.
 */
#include "console/console.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "pc/bios.h"

namespace paglet {
namespace {

constexpr int kWholeScreenBottom = 24;
constexpr int kStatusRow = 25;
constexpr double kShortPause_s = 0.15;
constexpr double kDay_s = 86400.0;

VideoPage& ShownPage(Pc& pc) { return pc.video.pages[0]; }
const VideoPage& ShownPage(const Pc& pc) { return pc.video.pages[0]; }

bool OnScreen(int row, int column) {
  return row >= 1 && row <= kScreenRows && column >= 1 && column <= kScreenColumns;
}

}  // namespace

Text LongToText(std::int64_t value) { return std::to_string(value); }

int CentredColumn(std::string_view text) {
  // Lengths 3 and 5 give 38.5 and 37.5, and both round to 38. The result is a screen column only
  // up to 78 characters; 79 gives 0.5, which rounds to 0.
  return static_cast<int>(std::nearbyint(40.0 - static_cast<double>(text.size()) / 2.0));
}

bool IsEscape(Key key) { return key == keys::kEscape; }

void Console::MoveCursor(int row, int column) {
  // Clamping to row 25 rather than the window's bottom lets text be placed on the row below the
  // window.
  row_ = std::clamp(row, 1, kScreenRows);
  column_ = std::clamp(column, 1, kScreenColumns);
  FollowTextCursor();
}

void Console::MoveCursor(int row, int column, bool visible) {
  MoveCursor(row, column);
  pc_.video.cursorVisible = visible;
}

void Console::SetColours(int foreground, int background) {
  foreground_ = foreground;
  background_ = background;
}

void Console::WriteText(std::string_view text) { WriteText(text, {}); }

void Console::WriteText(std::string_view text, std::u32string_view sources) {
  VideoPage& page = ShownPage(pc_);
  const std::uint8_t attr = Attribute();
  // Sources that do not match the text one for one are ignored as a whole.
  const bool sourced = sources.size() == text.size();
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The wrap waits for a character that needs it, so a text ending in column 80 leaves the row,
    // and the window, where they are.
    if (column_ > kScreenColumns) NewLine();
    const BiosPos pos{column_ - 1, row_ - 1};
    const auto ch = static_cast<std::uint8_t>(text[i]);
    // The notice must come before the cell is stored, since `changed` compares the new character
    // with the old one.
    Notice(pc_, ScreenWrite{.pos = pos,
                            .ch = ch,
                            .changed = page.At(pos).ch != ch,
                            .source = sourced ? sources[i] : 0});
    page.At(pos) = Cell{ch, attr};
    ++column_;
  }
  FollowTextCursor();
}

void Console::WriteLine(std::string_view text) {
  WriteText(text);
  // After a text that ends in column 80 this is the only step down, so no empty row follows it.
  NewLine();
  FollowTextCursor();
}

void Console::SetTextWindow(int top, int bottom) {
  windowTop_ = std::clamp(top, 1, kWholeScreenBottom);
  // The bottom is held at or below the top, so a request for rows 10 to 5 gives the single row 10.
  windowBottom_ = std::clamp(bottom, windowTop_, kWholeScreenBottom);
  row_ = windowTop_;
  column_ = 1;
}

void Console::SetTextWindow() { SetTextWindow(1, kWholeScreenBottom); }

// Blanks the window in the current colours by storing the cells directly, without a Notice for
// them.
void Console::ClearTextWindow() {
  VideoPage& page = ShownPage(pc_);
  const Cell blank{' ', Attribute()};
  for (int row = windowTop_; row <= windowBottom_; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column)
      page.At(BiosPos{column - 1, row - 1}) = blank;
  }
  MoveCursor(windowTop_, 1);
}

Key Console::PollKey() {
  if (kept_.empty()) return PollNewKey();
  const Key key = kept_.front();
  kept_.pop_front();
  return key;
}

Key Console::PollNewKey() {
  // The exchange empties waiting_, so a key that KeyWaiting looked at is delivered once.
  if (waiting_) return std::exchange(waiting_, Key{});
  return pc_.backend.PollKey();
}

void Console::KeepKey(Key key) { kept_.push_back(key); }

void Console::DropKeptKeys() { kept_.clear(); }

TypedKey Console::PollForStop(bool (*stops)(Key key)) {
  const Key key = PollNewKey();
  if (!key) return TypedKey::None;
  if (stops(key)) {
    DropKeptKeys();
    return TypedKey::Stop;
  }
  KeepKey(key);
  return TypedKey::Kept;
}

void Console::DropWaitingKeys() {
  kept_.clear();
  waiting_ = {};
  pc_.backend.DropTypedKeys();
}

bool Console::KeyWaiting() {
  if (!kept_.empty()) return true;
  // The back end is polled only while waiting_ is empty; another poll would overwrite the key held
  // there and lose it.
  if (!waiting_) waiting_ = pc_.backend.PollKey();
  return static_cast<bool>(waiting_);
}

Key Console::WaitForKey() {
  for (;;) {
    // The poll comes before the blocking wait because a key in kept_ or waiting_ has already left
    // the back end, which could not wake for it.
    const Key key = PollKey();
    if (key) return key;
    pc_.backend.WaitForKey();
  }
}

bool Console::WaitForDevice(int hostFd, short events, double seconds) {
  pc_.backend.WaitForHost(hostFd, events, seconds);
  // The new keys are read until none is left or Escape turns up. A false result does not tell a
  // ready device from a wait that ran out.
  for (TypedKey key = PollForStop(IsEscape); key != TypedKey::None; key = PollForStop(IsEscape)) {
    if (key == TypedKey::Stop) return true;
  }
  return false;
}

std::uint8_t Console::ReadScreenChar(int row, int column) const {
  if (!OnScreen(row, column)) return ' ';
  return ShownPage(std::as_const(pc_)).At(BiosPos{column - 1, row - 1}).ch;
}

void Console::PlayTone(int frequency_hz, double ticks) { pc_.backend.Tone(frequency_hz, ticks); }

double Console::TimeOfDay() { return pc_.backend.TimeOfDay(); }

void Console::Beep() { PlayTone(250, 0.6); }

void Console::ShortPause() { Pause(kShortPause_s); }

void Console::ShortPauseUnlessKey() { Pause(kShortPause_s, true); }

void Console::Pause(double seconds) { Pause(seconds, false); }

void Console::Pause(double seconds, bool endedByKey) {
  if (endedByKey && KeyWaiting()) return;
  const double start = TimeOfDay();
  for (;;) {
    double elapsed = TimeOfDay() - start;
    // The clock restarts at midnight; the pause runs on across it.
    if (elapsed < 0) elapsed += kDay_s;
    if (elapsed >= seconds) return;
    if (!endedByKey) {
      // The remainder is worked out anew on each turn, so a sleep that ends early does not shorten
      // the pause.
      pc_.backend.Sleep(seconds - elapsed);
      continue;
    }
    pc_.backend.SleepUntilKey(seconds - elapsed);
    if (KeyWaiting()) return;
  }
}

// Writes at page 0's hardware cursor, which the callers here therefore set before each cell.
void Console::PutCharAttr(std::uint8_t ch, std::uint8_t attr, char32_t source) {
  bios::WriteCell(pc_, 0, ch, attr, source);
}

void Console::PutTextAttr(int column, int& row, std::string_view text, std::uint8_t attr) {
  MoveCursor(row, column);
  for (std::size_t i = 1; i <= text.size(); ++i) {
    // The column is counted from the caller's value, not the clamped cursor: five characters from
    // column 78 fill columns 78 to 80 and the last two are dropped.
    const int cellColumn = column + static_cast<int>(i) - 1;
    // The BIOS would pin the cursor to the last column and overwrite it:
    // what does not fit on the row is left out instead.
    if (!OnScreen(row, cellColumn)) continue;
    SetCursorPos(BiosPos{cellColumn - 1, row - 1});
    PutCharAttr(static_cast<std::uint8_t>(text[i - 1]), attr);
  }
  // The row advances even when nothing fitted, so a caller can pass the same variable for line
  // after line.
  ++row;
}

void Console::ShowStatusField(Text& text, int startColumn) {
  // The field runs from startColumn + 2 to column 80: a start of 70 gives 9 cells, columns 72 to
  // 80. A start of 80 or more is refused.
  const int width = 79 - startColumn;
  if (width < 0) {
    raise_(Failure::IllegalArgument);
    return;
  }
  // The caller's own text is padded or cut to the width; the string_view overload works on a copy
  // instead.
  text.resize(static_cast<std::size_t>(width), ' ');
  for (int i = 1; i <= width; ++i) {
    const int column = startColumn + i + 1;
    if (!OnScreen(kStatusRow, column)) continue;
    SetCursorPos(BiosPos{column - 1, kStatusRow - 1});
    PutCharAttr(static_cast<std::uint8_t>(text[static_cast<std::size_t>(i - 1)]), kReverseVideo);
  }
}

void Console::ShowStatusField(std::string_view text, int startColumn) {
  Text copy(text);
  ShowStatusField(copy, startColumn);
}

BiosPos Console::GetCursorPos() const { return bios::GetCursorPos(pc_, 0); }

void Console::SetCursorPos(BiosPos pos) { bios::SetCursorPos(pc_, 0, pos); }

void Console::SetCursorShape(std::uint16_t shape) { bios::SetCursorShape(pc_, shape); }

Console::VideoModeResult Console::GetVideoMode() {
  const bios::VideoModeInfo info = bios::GetVideoMode(pc_);
  // Asking for the mode also clears the text window and moves the cursor to its top left.
  ClearTextWindow();
  // The page is BX as a whole: the active page is its high byte.
  return VideoModeResult{info.columns, info.activePage * 256, info.mode};
}

std::uint8_t Console::GetAttrAtCursor() const { return GetCellAtCursor().attr; }

Cell Console::GetCellAtCursor() const { return bios::ReadCell(pc_, 0); }

// Writes at the hardware cursor and changes only the character, so the cell keeps its attribute.
// Carriage return is the one code acted on; the text cursor is not updated.
void Console::DosPutChar(std::uint8_t ch) {
  BiosPos pos = GetCursorPos();
  if (ch == '\r') {
    SetCursorPos(BiosPos{0, pos.row});
    return;
  }
  Cell& cell = ShownPage(pc_).At(pos);
  Notice(pc_, ScreenWrite{.pos = pos, .ch = ch, .changed = cell.ch != ch});
  cell.ch = ch;
  // From column 80 the cursor goes to the next row, but on row 25 it returns to that row's start
  // and nothing scrolls.
  if (++pos.column == kScreenColumns) pos = BiosPos{0, std::min(pos.row + 1, kScreenRows - 1)};
  SetCursorPos(pos);
}

void Console::DosCarriageReturn() { DosPutChar('\r'); }

void Console::DosPrint(Text& text) {
  // The added "$" stays in the caller's text and ensures that the search below finds one. Printing
  // stops at the first: "A$B" becomes "A$B$" and shows "A".
  if (text.empty() || text.back() != '$') text += '$';
  for (const char c : std::string_view(text).substr(0, text.find('$')))
    DosPutChar(static_cast<std::uint8_t>(c));
  DosCarriageReturn();
}

void Console::DosPrint(std::string_view text) {
  Text copy(text);
  DosPrint(copy);
}

void Console::Announce(std::string_view text) {
  // It is heard every time, though page 1 may hold the same words from before.
  const HearingScope heard(pc_, Hearing::Always);
  // Page 1 keeps the announcements one a row, so that whoever listens to the
  // character stream can tell where one ends and the next begins.
  const int row = (bios::GetCursorPos(pc_, 1).row + 1) % kScreenRows;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Characters past the 80th all go to the last column, so each is still written, over the one
    // before.
    const int column = std::min(static_cast<int>(i), kScreenColumns - 1);
    bios::SetCursorPos(pc_, 1, BiosPos{column, row});
    bios::WriteCell(pc_, 1, static_cast<std::uint8_t>(text[i]), 0);
  }
}

void Console::Say(std::string_view text) {
  if (pc_.listener != nullptr) pc_.listener->Say(text);
}

void Console::SayCharacter(std::uint8_t ch) {
  if (pc_.listener != nullptr) pc_.listener->SayCharacter(ch);
}

bool Console::ListenerPause(int count) {
  // This is one pause of the whole length, 0.45 seconds for a count of 3, so a single key ends all
  // of it.
  if (speaking()) Pause(kShortPause_s * count, true);
  return !KeyWaiting();
}

std::uint8_t Console::Attribute() const {
  // Backgrounds 8 to 15 are expressed through the top bit: 15 on 12 gives 0x80, 0x40 and 0x0F,
  // together 0xCF.
  const int blink = background_ > 7 ? 0x80 : 0;
  return static_cast<std::uint8_t>(blink | (background_ & 7) << 4 | (foreground_ & 15));
}

void Console::NewLine() {
  column_ = 1;
  if (row_ == windowBottom_) {
    ScrollWindowUp();
  } else if (row_ < kScreenRows) {
    // On row 25 neither branch applies, so further text starts again at column 1 of that same row.
    ++row_;
  }
}

void Console::ScrollWindowUp() {
  VideoPage& page = ShownPage(pc_);
  // Rows are copied from the top down, each from the one below before that one is overwritten. A
  // one-row window copies nothing and is only blanked.
  for (int row = windowTop_; row < windowBottom_; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      page.At(BiosPos{column, row - 1}) = page.At(BiosPos{column, row});
    }
  }
  const Cell blank{' ', Attribute()};
  for (int column = 0; column < kScreenColumns; ++column)
    page.At(BiosPos{column, windowBottom_ - 1}) = blank;
}

void Console::FollowTextCursor() { SetCursorPos(BiosPos{column_ - 1, row_ - 1}); }

}  // namespace paglet
