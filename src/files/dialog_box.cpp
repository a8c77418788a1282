/*
 * Draws a framed box 40 columns wide and writes, asks and waits inside it for the file operations
 * and the listing. Drawing also erases the inside, so callers draw the box first and write into it
 * afterwards, and draw it again to clear an earlier message. The frame's colour depends on the
 * video mode held in Paglet, and field editing and key waits take their cursor shape from there.
 */
#include "files/dialog_box.h"

namespace paglet {
namespace {

constexpr int kBoxTop = 8;
constexpr int kBoxBottom = 21;
constexpr int kBoxLeft = 20;
constexpr int kMonochromeMode = 7;
constexpr int kPressAnyKeyRow = 18;
constexpr int kMessageRow = 14;  // An operation asks here, or says why it will not.

// Code page 437's single-line box drawing.
constexpr char kTopLeft = '\xDA';
constexpr char kTopRight = '\xBF';
constexpr char kBottomLeft = '\xC0';
constexpr char kBottomRight = '\xD9';
constexpr char kHorizontal = '\xC4';
constexpr char kVertical = '\xB3';

Text BoxRow(char left, char fill, char right) {
  Text row(1, left);
  row.append(kBoxInside, fill);
  row += right;
  return row;
}

}  // namespace

// On mode 7 only the dimmed foreground depends on monoForced: 7 when forced, 5 otherwise.
DialogColours ColoursOf(const Paglet& p) {
  if (p.program.videoMode != kMonochromeMode) return DialogColours{};
  return DialogColours{p.settings.monoForced ? 7 : 5, 7, kReverseVideo, 15};
}

void DrawDialogBox(Paglet& p) {
  Console& con = p.console;
  con.SetColours(ColoursOf(p).frame, 0);
  con.MoveCursor(kBoxTop, kBoxLeft);
  con.WriteLine(BoxRow(kTopLeft, kHorizontal, kTopRight));
  const Text inside = BoxRow(kVertical, ' ', kVertical);
  for (int row = kBoxTop + 1; row < kBoxBottom; ++row) {
    con.MoveCursor(row, kBoxLeft);
    con.WriteLine(inside);
  }
  con.MoveCursor(kBoxBottom, kBoxLeft);
  con.WriteLine(BoxRow(kBottomLeft, kHorizontal, kBottomRight));
}

void WriteCentred(Paglet& p, int row, std::string_view text, std::uint8_t attr) {
  p.console.PutTextAttr(CentredColumn(text), row, text, attr);
}

// The shape and echo set here replace whatever the caller put in the request. An accepted empty
// field is an empty text, which callers can tell from Escape.
std::optional<Text> AskField(Paglet& p, FieldRequest request) {
  request.normalShape = p.program.cursorShape;
  request.echo = true;
  FieldResult result = EditField(p.console, request);
  if (result.escaped) return std::nullopt;
  return std::move(result.text);
}

Text Padded(std::string_view text, std::size_t width) {
  Text padded(text.substr(0, width));
  padded.resize(width, ' ');
  return padded;
}

Text Shortened(std::string_view text, std::size_t width) {
  constexpr std::string_view kGap = "...";
  if (text.size() <= width) return Text(text);
  if (width <= kGap.size()) return Text(kGap.substr(0, width));
  // The check above keeps this unsigned subtraction from wrapping. With width 10, kept is 7 and
  // tail 3: four characters of the start, the dots, three of the end.
  const std::size_t kept = width - kGap.size();
  const std::size_t tail = kept / 2;
  Text shortened(text.substr(0, kept - tail));
  shortened += kGap;
  shortened += text.substr(text.size() - tail);
  return shortened;
}

bool RefusedAsNotOnDisk(Paglet& p) {
  if (!p.dos.IsPipeOrStandardInput(p.program.fileSpec)) return false;
  DrawDialogBox(p);
  p.console.Beep();
  WriteCentred(p, kMessageRow, kNotOnDisk, 14);
  PressAnyKeyToContinue(p);
  return true;
}

void WaitAnyKey(Paglet& p) { WaitKey(p.console, p.program.cursorShape); }

void PressAnyKeyToContinue(Paglet& p) {
  WriteCentred(p, kPressAnyKeyRow, kPressAnyKey, 7);
  WaitAnyKey(p);
}

}  // namespace paglet
