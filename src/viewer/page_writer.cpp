#include "viewer/page_writer.h"

#include <cstdint>

#include "viewer/display_stops.h"

namespace paglet {
namespace {

constexpr std::uint8_t kLastControl = 31;
constexpr std::uint8_t kLetterOffset = 64;

std::uint8_t Code(char c) { return static_cast<std::uint8_t>(c); }

// Codes 1-26 are the ones the string write turns into letters.
bool IsCtrlLetter(std::uint8_t c) { return c >= 1 && c <= 26; }

void UseColoursOf(Console& con, int attr) { con.SetColours(attr % 16, attr / 16); }
void UseSwappedColoursOf(Console& con, int attr) { con.SetColours(attr / 16, attr % 16); }
void UseNormalColours(Paglet& p) { p.console.SetColours(p.program.normalFg, p.program.normalBg); }

constexpr int kUnderlineColour = 11;  // This is light cyan.
constexpr int kMonoUnderline = 1;
constexpr int kBright = 8;

// The file's own characters of `count` cells of the piece from `from`, where
// a UTF-8 file has them.
std::u32string_view CharsOf(const ViewState& v, std::size_t from, std::size_t count) {
  if (v.pieceChars.size() != v.piece.size() || from + count > v.pieceChars.size()) return {};
  return std::u32string_view(v.pieceChars).substr(from, count);
}

// The attribute of the piece's character `i` written in `attr`.
int CellAttr(const Paglet& p, std::size_t i, int attr) {
  const std::vector<TextStyle>& styles = p.view.pieceStyles;
  if (i >= styles.size()) return attr;
  return StyledAttr(attr, styles[i], p.program.videoMode == kMonochromeTextMode);
}

// Gives formatted text's characters from `from` up to `to` of the text just
// written in `attr` their own colours; the cursor stays where the text left
// it.
void PaintStyledCells(Paglet& p, std::string_view written, std::size_t from, std::size_t to,
                      int attr) {
  Console& con = p.console;
  const int row = con.cursorRow();
  const int column = con.cursorColumn();
  for (std::size_t i = from; i < std::min(to, p.view.pieceStyles.size()); ++i) {
    const int styled = CellAttr(p, i, attr);
    if (styled == attr) continue;
    con.MoveCursor(p.view.screenRow + 1, static_cast<int>(i) + 1);
    con.PutCharAttr(static_cast<std::uint8_t>(written[i]), static_cast<std::uint8_t>(styled));
  }
  con.MoveCursor(row, column);
}

// The slow path, the default: one BIOS call and one cursor move per cell.
bool WriteCellByCell(Paglet& p) {
  Console& con = p.console;
  ViewState& v = p.view;
  const int row = v.screenRow + 1;
  const auto attr = static_cast<std::uint8_t>(v.textAttr);
  const ControlLook look = ControlLookFor(p.settings.filter, p.settings.swap);

  for (std::size_t at = 0; at < v.piece.size(); ++at) {
    const char ch = v.piece[at];
    const std::uint8_t c = Code(ch);
    con.MoveCursor(row, v.outColumn + 1);
    if (c > kLastControl || look == ControlLook::OwnGlyph) {
      const std::u32string_view source = CharsOf(v, at, 1);
      con.PutCharAttr(c, static_cast<std::uint8_t>(CellAttr(p, at, attr)),
                      source.empty() ? 0 : source[0]);
      if (ch == '.' && p.settings.sentence && SentenceStop(p)) return false;
    } else if (look == ControlLook::SwappedLetter) {
      const char letter = static_cast<char>(c + kLetterOffset);
      UseSwappedColoursOf(con, attr);
      {
        // The announcement says which control character it stands for.
        const HearingScope announced(con.pc(), Hearing::Never);
        con.WriteText(std::string_view(&letter, 1));
      }
      con.MoveCursor(row, v.outColumn + 1);
      UseNormalColours(p);
      if (c <= 26) con.Announce(Text("CONTROL ") + letter);
    }
    v.outColumn = (v.outColumn + 1) % kScreenColumns;
  }
  return true;
}

// The fast path: the line as one text, then the control characters painted.
bool WriteAsText(Paglet& p) {
  Console& con = p.console;
  ViewState& v = p.view;
  const int row = v.screenRow + 1;
  const int attr = v.textAttr;

  // A control character left blank is blank in the text already, so that a
  // listener hears the words around it apart, and one shown as its own
  // glyph is that glyph already, as the cell-by-cell write has it, so that
  // the listener hears what the screen shows; the screen ends the same.
  const ControlLook look = ControlLookFor(p.settings.filter, p.settings.swap);
  Text work = v.piece;
  bool replaced = false;
  for (char& ch : work) {
    if (IsCtrlLetter(Code(ch))) {
      if (look == ControlLook::Blank) ch = ' ';
      if (look == ControlLook::SwappedLetter) ch = static_cast<char>(Code(ch) + kLetterOffset);
      replaced = true;
    }
  }

  UseColoursOf(con, attr);
  con.MoveCursor(row, 1);
  std::string_view rest = work;
  while (p.settings.sentence) {
    const std::size_t dot = rest.find('.');
    if (dot == std::string_view::npos) break;
    con.WriteText(rest.substr(0, dot + 1),
                  CharsOf(v, static_cast<std::size_t>(rest.data() - work.data()), dot + 1));
    const auto written = static_cast<std::size_t>(rest.data() - work.data());
    PaintStyledCells(p, work, written, written + dot + 1, attr);
    const int stopRow = con.cursorRow();
    const int stopColumn = con.cursorColumn();
    if (SentenceStop(p)) {
      UseNormalColours(p);
      return false;
    }
    // A toggle in the stop repainted the key line in the normal colours.
    UseColoursOf(con, attr);
    con.MoveCursor(stopRow, stopColumn);
    rest.remove_prefix(dot + 1);
  }
  con.WriteText(rest, CharsOf(v, static_cast<std::size_t>(rest.data() - work.data()), rest.size()));
  PaintStyledCells(p, work, static_cast<std::size_t>(rest.data() - work.data()), work.size(), attr);

  if (replaced) {
    for (std::size_t i = 0; i < v.piece.size(); ++i) {
      const std::uint8_t c = Code(v.piece[i]);
      if (!IsCtrlLetter(c)) continue;
      con.MoveCursor(row, static_cast<int>(i) + 1);
      if (look == ControlLook::Blank) {
        con.WriteText(" ");
      } else {
        UseSwappedColoursOf(con, attr);
        if (look == ControlLook::SwappedLetter) {
          const char letter = static_cast<char>(c + kLetterOffset);
          con.WriteText(std::string_view(&letter, 1));
        } else {
          con.PutCharAttr(c, static_cast<std::uint8_t>(attr));
        }
      }
      UseColoursOf(con, attr);
    }
  }
  UseNormalColours(p);
  return true;
}

// A line without the search text on a search page: no painting, no stops.
void WritePlainly(Paglet& p) {
  Console& con = p.console;
  ViewState& v = p.view;
  con.MoveCursor(v.screenRow + 1, 1);
  UseColoursOf(con, v.textAttr);
  con.WriteText(v.piece, CharsOf(v, 0, v.piece.size()));
  PaintStyledCells(p, v.piece, 0, v.piece.size(), v.textAttr);
  con.SetCursorPos(BiosPos{0, v.screenRow});
  UseNormalColours(p);
}

}  // namespace

ControlLook ControlLookFor(bool filter, bool swap) {
  if (filter) return ControlLook::Blank;
  return swap ? ControlLook::SwappedLetter : ControlLook::OwnGlyph;
}

int SwappedAttr(int attr) { return (attr % 16) * 16 + attr / 16; }

int StyledAttr(int attr, const TextStyle& style, bool monochrome) {
  int fg = attr % 16;
  int bg = attr / 16 % 8;
  if (!monochrome) {
    if (style.fg >= 0) fg = style.fg;
    if (style.bg >= 0) bg = style.bg % 8;  // A background above 7 would blink instead.
  }
  if (style.underline) fg = monochrome ? (bg == 0 ? kMonoUnderline : fg) : kUnderlineColour;
  if (style.bold) fg |= kBright;
  if (style.reverse) {
    const int was = fg;
    fg = bg;
    bg = was % 8;
  }
  return bg * 16 + fg;
}

bool WritePiece(Paglet& p) {
  ViewState& v = p.view;
  if (!v.lineMatches) {
    WritePlainly(p);
    return true;
  }
  if (v.highlightMatches) v.textAttr = SwappedAttr(v.textAttr);
  return p.settings.dirWrite ? WriteAsText(p) : WriteCellByCell(p);
}

}  // namespace paglet
