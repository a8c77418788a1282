/*
 * Runs a choice over entries that only the screen holds: no list is kept, so an entry's text is
 * read back from the cells whenever it is needed. Each pass of the loop brings the selection into
 * the grid, redraws and speaks the entry if flagged, waits for a key, restores the entry's normal
 * colour and acts on the key. Left and Right may step outside the grid and rely on the next pass
 * to correct that.
 */
#include "console/choose_entry.h"

#include <string_view>

namespace paglet {
namespace {

constexpr int kLastGridColumn = 4;
constexpr int kEntryWidth = 15;
constexpr int kFirstRow = 2;
constexpr int kPromptRow = 24;
constexpr std::uint8_t kEntryColour = 14;
constexpr std::uint16_t kBlockShape = 0x0107;
constexpr int kMonochromeMode = 7;

constexpr std::string_view kChoosePrompt = "Press cursor arrows or <ENTER>";
constexpr std::string_view kMorePrompt = " or any other key to continue";
constexpr std::string_view kAnyKeyPrompt = "Press any key to continue.";

int EntryRow(int r) { return r + kFirstRow; }
int EntryColumn(int c) { return c * kEntryWidth + 1; }

Text EntryText(const Console& console, int c, int r) {
  Text text;
  // Reading stops at a blank or after column 80, not after 15 columns, so an entry with a
  // neighbour to its right can hold at most 14 characters.
  for (int column = EntryColumn(c); column <= kScreenColumns; ++column) {
    const std::uint8_t ch = console.ReadScreenChar(EntryRow(r), column);
    if (ch == ' ') break;
    text += static_cast<char>(ch);
  }
  return text;
}

Text Prompt(const ChoiceRequest& request) {
  Text prompt(request.selectionAllowed ? kChoosePrompt : kAnyKeyPrompt);
  if (request.selectionAllowed && request.more) prompt += kMorePrompt;
  if (prompt.back() != '.') prompt += '.';
  return prompt;
}

struct Selection {
  int r = 0;
  int c = 0;
};

// Left and Right run through the entries in reading order and wrap.
void BringIntoGrid(Selection& s, const ChoiceRequest& request) {
  // With lastRow 2 and lastColumn 1, Right from row 2, column 1 gives column 2, then row 3, then
  // the first entry. Left from the first entry gives column -1, then row -1, then row 2, column 1.
  // Each row check must follow the column check that can push the row out.
  if (s.c > kLastGridColumn || (s.r == request.lastRow && s.c > request.lastColumn)) {
    s.c = 0;
    ++s.r;
  }
  if (s.r > request.lastRow) s = Selection{};
  if (s.c < 0) {
    s.c = kLastGridColumn;
    --s.r;
  }
  if (s.r < 0) s = Selection{request.lastRow, request.lastColumn};
}

}  // namespace

void RewriteEntry(Console& console, std::uint8_t attr, int c, int r, Text& text) {
  text = EntryText(console, c, r);
  console.MoveCursor(EntryRow(r), EntryColumn(c), false);
  if (attr == kEntryColour) {
    console.SetColours(kEntryColour, 0);
    console.WriteText(text);
    return;
  }
  // PutTextAttr advances the row it is given, so it gets a variable of its own.
  int row = EntryRow(r);
  console.PutTextAttr(EntryColumn(c), row, text, attr);
}

void SpellEntry(Console& console, int c, int r) {
  const Text text = EntryText(console, c, r);
  // A listener hears each letter on its own, not the cells run together.
  const HearingScope spelt(console.pc(), Hearing::Never);
  for (std::size_t i = 0; i < text.size(); ++i) {
    console.MoveCursor(EntryRow(r), EntryColumn(c) + static_cast<int>(i));
    console.PutCharAttr(static_cast<std::uint8_t>(text[i]), kReverseVideo);
    console.SayCharacter(static_cast<std::uint8_t>(text[i]));
  }
}

ChoiceStatus ChooseEntry(Console& console, const ChoiceRequest& request, Text& result) {
  // Keys typed before the menu showed were meant for something else.
  while (console.PollKey()) {
  }
  console.ShortPause();

  const Text prompt = Prompt(request);
  int promptRow = kPromptRow;
  const std::uint8_t promptAttr = request.videoMode == kMonochromeMode ? 7 : 12;
  console.PutTextAttr(CentredColumn(prompt), promptRow, prompt, promptAttr);

  Selection s;
  // While `fresh` is set the next pass skips its redraw, so the reverse video left by R or S stays
  // up until a key comes.
  bool fresh = true;
  bool moved = false;
  Text entry;
  // The entries are heard as the screen shows them; after that a move says
  // the entry it lands on, and nothing is heard of the entries rewritten.
  const HearingScope unheard(console.pc(), Hearing::Never);
  while (true) {
    BringIntoGrid(s, request);
    if (!fresh) RewriteEntry(console, kEntryColour, s.c, s.r, entry);
    if (moved) console.Say(EntryText(console, s.c, s.r));
    fresh = false;
    moved = false;
    console.MoveCursor(EntryRow(s.r), EntryColumn(s.c), true);
    console.SetCursorShape(kBlockShape);

    const Key key = UpperCaseAz(console.WaitForKey());
    // This takes off the reverse video of R or S, and does so before the key is acted on, so the
    // entry is back in its normal colour on return too.
    RewriteEntry(console, kEntryColour, s.c, s.r, entry);
    console.ShortPause();

    if (key == keys::kEscape) return ChoiceStatus::Escaped;
    if (key == keys::kEnter) {
      RewriteEntry(console, kEntryColour, s.c, s.r, result);
      return ChoiceStatus::Chosen;
    }
    moved = true;
    if (key == Key::Character('R')) {
      const HearingScope heard(console.pc(), Hearing::Always);
      RewriteEntry(console, kReverseVideo, s.c, s.r, entry);
      fresh = true;
      moved = false;
    } else if (key == Key::Character('S')) {
      for (int i = 0; i < 3; ++i) console.ShortPause();
      SpellEntry(console, s.c, s.r);
      fresh = true;
      moved = false;
    } else if (key == keys::kLeft) {
      --s.c;
    } else if (key == keys::kRight) {
      ++s.c;
    } else if (key == keys::kUp && request.lastRow > 0) {
      fresh = true;
      // With lastRow 2 and lastColumn 1, Up from row 0 goes to row 2 in columns 0 and 1, but to
      // row 1 in columns 2 to 4.
      if (--s.r < 0) s.r = s.c > request.lastColumn ? request.lastRow - 1 : request.lastRow;
    } else if (key == keys::kDown) {
      fresh = true;
      // A last row without this column is skipped for row 0; a step beyond the last row is left to
      // BringIntoGrid, which selects the first entry.
      if (++s.r == request.lastRow && s.c > request.lastColumn) s.r = 0;
    } else if (key == keys::kHome) {
      s = Selection{};
    } else if (key == keys::kEnd) {
      s = Selection{request.lastRow, request.lastColumn};
    } else {
      return ChoiceStatus::Other;
    }
  }
}

}  // namespace paglet
