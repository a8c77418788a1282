#pragma once
// The text console: the base operations every screen of PAGLET is drawn
// with, and the support routines that reach the video BIOS and DOS directly.
//
// Three output paths stand side by side: text output in the current colours
// through the text window (WriteText, WriteLine), single cells through the
// video BIOS (PutCharAttr and the routines built on it: no scrolling, the
// cursor unmoved), and DOS console output at the hardware cursor (DosPutChar,
// DosPrint).
//
// Rows and columns are 1-based; only GetCursorPos and SetCursorPos take the
// BIOS's 0-based BiosPos. The text cursor is the console's own; text output
// and MoveCursor put the hardware cursor on it, SetCursorPos moves only the
// hardware cursor.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "pc/failure.h"
#include "pc/keys.h"
#include "pc/pc.h"
#include "pc/text.h"

namespace paglet {

// Black on light grey (0 on 7): the status fields, reverse-video marks and
// the frame rows they stand on.
inline constexpr std::uint8_t kReverseVideo = 112;

// Returns the value's decimal digits, with a leading "-" when negative.
Text LongToText(std::int64_t value);

// Returns the first column of a text centred on the 80-column screen:
// 40 - length/2, a half rounded to the even neighbour.
int CentredColumn(std::string_view text);

// What a step that runs on as keys come found at one look at the keyboard.
enum class TypedKey { None, Kept, Stop };

// Escape alone: what stops printing, and a wait on a printer.
bool IsEscape(Key key);

class Console {
 public:
  Console(Pc& pc, FailureHandler raise) : pc_(pc), raise_(std::move(raise)) {}

  // These are the base operations.
  void MoveCursor(int row, int column);
  void MoveCursor(int row, int column, bool visible);
  void SetColours(int foreground, int background);
  // Every code is shown as its glyph: WriteText interprets no control
  // characters, so a text's cells are exactly its characters.
  void WriteText(std::string_view text);
  // Does the same, with each character's own form for a listener (a UTF-8
  // file's), when `sources` holds one for each.
  void WriteText(std::string_view text, std::u32string_view sources);
  void WriteLine(std::string_view text);
  // Rows are kept within 1-24; the text cursor goes to (top, 1), the
  // hardware cursor stays where it is.
  void SetTextWindow(int top, int bottom);
  void SetTextWindow();  // It sets the whole-screen window, rows 1-24.
  void ClearTextWindow();
  // Returns the next key: those the page writing kept come first, in the
  // order they were typed, then the back end's.
  Key PollKey();
  // Returns the next key typed since the kept ones, which stay where they
  // are. It is the page writing's own poll, which acts on a few keys and
  // keeps the rest.
  Key PollNewKey();
  // Keeps a key for the next key wait, behind those kept before it.
  void KeepKey(Key key);
  void DropKeptKeys();
  // The poll of a step that acts only on the keys that stop it (the
  // end-of-file scan, printing): a key typed since the kept ones. One that
  // `stops` is taken, and what was kept goes with it, since the user gave
  // up on what it was typed for; any other is kept behind them for the
  // next key wait, as if typed there.
  TypedKey PollForStop(bool (*stops)(Key key));
  // Before a question whose answer destroys data: every key typed so far,
  // kept here or still held by the back end, is thrown away once the screen
  // shows the question, so only a key pressed after that answers it.
  void DropWaitingKeys();
  // Progress written while no key is polled reaches the screen at the
  // display's pace.
  void ShowProgress() { pc_.backend.ShowProgress(); }
  // True when a key is waiting, kept or new; it is left for the next
  // PollKey.
  bool KeyWaiting();
  std::uint8_t ReadScreenChar(int row, int column) const;
  void PlayTone(int frequency_hz, double ticks);
  double TimeOfDay();

  // These are the support routines.
  void Beep();
  void ShortPause();
  // Makes a short pause that a key ends as soon as it arrives, or skips
  // when one is already waiting.
  void ShortPauseUnlessKey();
  // Waits on the clock for at least `seconds`.
  void Pause(double seconds);
  void PutCharAttr(std::uint8_t ch, std::uint8_t attr, char32_t source = 0);
  void PutTextAttr(int column, int& row, std::string_view text, std::uint8_t attr);
  void ShowStatusField(Text& text, int startColumn);
  void ShowStatusField(std::string_view text, int startColumn);
  BiosPos GetCursorPos() const;
  void SetCursorPos(BiosPos pos);
  void SetCursorShape(std::uint16_t shape);
  struct VideoModeResult {
    int columns = 80;
    int page = 0;
    int mode = 3;
  };
  VideoModeResult GetVideoMode();
  std::uint8_t GetAttrAtCursor() const;
  Cell GetCellAtCursor() const;
  void DosPutChar(std::uint8_t ch);
  void DosCarriageReturn();
  void DosPrint(Text& text);
  void DosPrint(std::string_view text);
  void Announce(std::string_view text);

  // True when anyone listens to speech: a pause made for a listener is left
  // out when nobody does.
  bool speaking() const { return pc_.listener != nullptr && pc_.listener->on(); }
  // These say without showing a CP437 text, or one CP437 character as itself
  // (a key's echo, spelling).
  void Say(std::string_view text);
  void SayCharacter(std::uint8_t ch);
  // Makes `count` short pauses between announced items, cut short by a key,
  // and none when nobody listens. It returns false when a key is waiting,
  // which is left for whoever reads keys next.
  bool ListenerPause(int count);

  // Blocks without using the CPU until a key is waiting, then returns it:
  // the busy poll of the key waits, done the idle way.
  Key WaitForKey();

  // Waits on a device that takes no data until the host file `hostFd` is
  // ready for the poll(2) `events` or about `seconds` pass, the screen
  // shown meanwhile. True when the user gave up on the device with Escape;
  // other keys are kept, as printing keeps them between lines.
  bool WaitForDevice(int hostFd, short events, double seconds);

  // Callers read this state back.
  int foreground() const { return foreground_; }
  int background() const { return background_; }
  int windowTop() const { return windowTop_; }
  int windowBottom() const { return windowBottom_; }
  int cursorRow() const { return row_; }
  // It is 81 once a write has filled column 80: the row is full and the next
  // character goes to the next row, so filling the last row scrolls nothing.
  int cursorColumn() const { return column_; }

  Pc& pc() { return pc_; }
  const Pc& pc() const { return pc_; }

 private:
  std::uint8_t Attribute() const;
  void Pause(double seconds, bool endedByKey);
  // Moves the text cursor to column 1 of the next row; the window scrolls up
  // from its last row, and a row below the window moves down (never past row
  // 25) without scrolling it.
  void NewLine();
  void ScrollWindowUp();
  void FollowTextCursor();  // It puts the hardware cursor onto the text cursor.

  Pc& pc_;
  FailureHandler raise_;
  int foreground_ = 7;
  int background_ = 0;
  int windowTop_ = 1;
  int windowBottom_ = 24;
  int row_ = 1;  // The text cursor's row and column.
  int column_ = 1;
  std::deque<Key> kept_;  // They were typed before waiting_ and the back end's keys.
  Key waiting_;           // KeyWaiting looked at it; it is not yet taken.
};

}  // namespace paglet
