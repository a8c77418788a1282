#include "viewer/announce.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "viewer/status_line.h"

namespace paglet {
namespace {

constexpr int kStatusRow = 25;
constexpr int kFileLabelColumn = 40;

// The key line's symbols as a listener hears them; a letter alone is said as
// a letter.
struct KeyWords {
  std::string_view shown;
  std::string_view said;
};
constexpr std::array kKeyWords = {
    KeyWords{"?", "question mark"},
    KeyWords{"<>", "less than, greater than"},
    KeyWords{".", "period"},
    KeyWords{"1-9", "one to nine"},
    KeyWords{"^PU", "control page up"},
    KeyWords{"^PD", "control page down"},
    KeyWords{"End", "end"},
    KeyWords{"Home", "home"},
    KeyWords{"PD", "page down"},
    KeyWords{"PU", "page up"},
};

void SayKeyItem(Console& con, std::string_view item) {
  for (const KeyWords& words : kKeyWords) {
    if (words.shown == item) {
      con.Say(words.said);
      return;
    }
  }
  if (item.size() == 1) {
    con.SayCharacter(static_cast<std::uint8_t>(item[0]));
  } else {
    con.Say(item);
  }
}

// The cells of a row again, as they stand, through the BIOS.
void RewriteCells(Console& con, int row, int firstColumn, int lastColumn) {
  for (int column = firstColumn; column <= lastColumn; ++column) {
    con.SetCursorPos(BiosPos{column - 1, row - 1});
    const Cell cell = con.GetCellAtCursor();
    con.PutCharAttr(cell.ch, cell.attr);
  }
}

// How many pages the document has, once that is known: its end scanned, or
// reached.
std::int64_t KnownPages(Paglet& p) {
  if (p.pages.endKnown) return static_cast<std::int64_t>(p.pages.lastKnownPage) + 1;
  if (p.view.rawLine.empty() && p.Check(p.files.AtEnd(p.view.fileNumber), false))
    return static_cast<std::int64_t>(p.view.pageIndex) + 1;
  return 0;
}

}  // namespace

void AnnounceKeyLine(Paglet& p) {
  Console& con = p.console;
  const BiosPos saved = con.GetCursorPos();
  const Text line = p.program.keyLine;
  // The cells are written again for whoever watches the BIOS, the words said
  // for the listener; a key ends the announcement and is left to act.
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t end = std::min(line.find(' ', at), line.size());
    if (end > at) {
      if (!con.ListenerPause(1)) break;
      {
        const HearingScope unheard(con.pc(), Hearing::Never);
        // With the blank after it: the stream holds the key line whole.
        const std::size_t last = std::min(end, line.size() - 1);
        RewriteCells(con, 1, static_cast<int>(at) + 2, static_cast<int>(last) + 2);
      }
      SayKeyItem(con, std::string_view(line).substr(at, end - at));
    }
    at = end + 1;
  }
  con.SetCursorPos(saved);
}

void AnnounceStatus(Paglet& p) {
  Console& con = p.console;
  const int file = p.view.fileNumber;
  const HearingScope heard(con.pc(), Hearing::Always);
  const BiosPos saved = con.GetCursorPos();
  // Every step stops at a key, which then acts.
  const auto announce = [&] {
    if (!con.ListenerPause(1)) return;
    RewriteCells(con, kStatusRow, kFileLabelColumn, kNameFieldColumn + 11);

    const std::int64_t position = p.Check(p.files.Position(file), 1);
    const std::int64_t length = p.Check(p.files.Length(file), 0);
    const std::int64_t percent = Percentage(position, length);
    const StatusFigures figures =
        LayOutStatusFigures(static_cast<std::int64_t>(p.view.pageIndex) + 1, position, percent);

    if (!con.ListenerPause(3)) return;
    int row = kStatusRow;
    con.SetCursorPos(BiosPos{figures.pageColumn - 1, kStatusRow - 1});
    con.PutTextAttr(figures.pageColumn, row, figures.page, kReverseVideo);
    if (const std::int64_t pages = KnownPages(p); pages > 0)
      con.Say("of " + LongToText(pages) + (pages == 1 ? " page" : " pages"));
    if (!con.ListenerPause(3)) return;

    row = kStatusRow;
    con.SetCursorPos(BiosPos{figures.bytesColumn - 1, kStatusRow - 1});
    con.PutTextAttr(figures.bytesColumn, row, figures.bytes, kReverseVideo);

    con.SetCursorPos(BiosPos{figures.percentColumn - 1, kStatusRow - 1});
    if (!con.ListenerPause(3)) return;
    con.Announce(LongToText(percent) + " percent");

    const std::int64_t size_K = length / 1024;
    con.SetCursorPos(BiosPos{69, 0});
    if (size_K < kNoLengthFrom_K) {
      if (!con.ListenerPause(3)) return;
      row = 1;
      con.PutTextAttr(70, row, "Len: " + LongToText(size_K) + "K", kReverseVideo);
    }
  };
  announce();
  con.SetCursorPos(saved);
}

}  // namespace paglet
