#include "viewer/navigation.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "scan/page_rule.h"
#include "scan/stitching.h"
#include "viewer/display_stops.h"
#include "viewer/help_document.h"

namespace paglet {
namespace {

// The scan's keyboard: Escape and Ctrl+C stop it; other keys act once the
// page it leads to is shown.
ScanKey PollScanKey(Console& con) {
  switch (con.PollForStop(IsStopKey)) {
    case TypedKey::None: return ScanKey::None;
    case TypedKey::Kept: return ScanKey::Other;
    case TypedKey::Stop: return ScanKey::Stop;
  }
  return ScanKey::None;
}

void ShowFindingEnd(Console& con, std::int64_t length) {
  con.ClearTextWindow();
  con.MoveCursor(10, 1);
  con.DosPrint("Finding end of file..." + LongToText(length) + " bytes$");
}

}  // namespace

void ResetPageStarts(Paglet& p) {
  p.pages.Record(0, 1);
  p.view.pageIndex = 0;
  p.pages.lastKnownPage = 0;
  p.pages.endKnown = false;
  p.pages.lengthSeen = 0;
}

Step NextPage(Paglet& p) {
  Console& con = p.console;
  ViewState& v = p.view;
  PageStarts& pages = p.pages;

  // The file may have shrunk while the page end waited for the user.
  p.files.Recheck(v.fileNumber);
  ++v.pageIndex;
  if (pages.lastKnownPage < v.pageIndex &&
      (!v.rawLine.empty() || !p.Check(p.files.AtEnd(v.fileNumber), true))) {
    std::int64_t start = p.Check(p.files.Position(v.fileNumber), 1);
    TextStyle style = v.lineStyles.carried;
    // A page that begins inside a file line starts where its pending text
    // began, before the line-end bytes already read: the layout keeps that
    // text as it was read, the line's last characters, and a UTF-8 file's
    // characters may be wider than a byte, formatted text's wider still.
    if (!v.rawLine.empty()) {
      const std::int64_t pending = TrailingBytes(v.lineWidths, v.rawLine.size());
      start = std::max<std::int64_t>(1, start - v.lineEndBytes - pending);
      const std::vector<TextStyle>& before = v.lineStyles.before;
      if (before.size() >= v.rawLine.size()) style = before[before.size() - v.rawLine.size()];
    }
    pages.lastKnownPage = v.pageIndex;
    pages.Record(v.pageIndex, start);
    pages.RecordStyle(v.pageIndex, style);
    pages.lengthSeen = std::max(pages.lengthSeen, p.Check(p.files.Length(v.fileNumber), 0));
  }

  // Blank what no key has cleared yet: "<More>" at a page end that did not
  // wait, or the message of the N key that just turned non-stop on.
  con.SetColours(0, 7);
  con.MoveCursor(25, kMessageFieldColumn);
  con.WriteText(Text(std::min(v.messageText.size(), kMessageCells), ' '));
  con.SetColours(p.program.normalFg, p.program.normalBg);

  con.ClearTextWindow();
  v.screenRow = 1;
  // The review cursor's column is no place to start a page.
  v.outColumn = 0;
  con.SetCursorPos(BiosPos{0, 1});
  return Step::ContinueOrLeave;
}

namespace {

// Whether `page` of the text as the file holds it now has any of it.
bool PageHasText(Paglet& p, std::int32_t page, std::int64_t length) {
  bool hasText = false;
  ScanFailure failure;
  ForEachPage(
      SourceOf(p, failure), length, p.pages, page, page,
      [&hasText](const Page& found) {
        hasText = !found.lines.empty();
        return false;
      },
      p.files.Encoding(p.view.fileNumber));
  p.Check(failure.First());
  return hasText;
}

Step ShowPage(Paglet& p, std::int32_t page) {
  ViewState& v = p.view;
  page = std::clamp(page, 0, p.pages.lastKnownPage);
  PositionAtPage(p, page);
  v.rawLine.clear();
  v.pageIndex = page - 1;
  const Step next = NextPage(p);
  // Only a file that shrank to nothing since its pages were found has no
  // text at a page start: its end is shown, rather than the file left.
  if (p.Check(p.files.AtEnd(v.fileNumber), true)) return Step::PageEnd;
  return next;
}

}  // namespace

std::optional<Step> RefitPageStarts(Paglet& p) {
  ViewState& v = p.view;
  PageStarts& pages = p.pages;
  const int file = v.fileNumber;
  const Text name = p.settings.helpMode ? HelpDocumentName(p.dos) : p.program.fileSpec;
  if (!p.files.StillNamed(file, name)) {
    p.Check(p.files.Close(file));
    return Step::OpenViewedFile;
  }
  p.files.Recheck(file);
  const std::int64_t length = p.Check(p.files.Length(file), 0);
  const bool shrank = length < pages.lengthSeen;
  pages.lengthSeen = length;
  if (!shrank) return std::nullopt;
  // The text before the page shown is taken to be as it was.
  pages.endKnown = false;
  pages.lastKnownPage = std::min(pages.lastKnownPage, v.pageIndex);
  if (PageHasText(p, v.pageIndex, length)) return std::nullopt;
  ResetPageStarts(p);
  pages.lengthSeen = length;
  return ShowPage(p, 0);
}

Step JumpToPage(Paglet& p, std::int32_t page) {
  if (const std::optional<Step> refitted = RefitPageStarts(p)) return *refitted;
  return ShowPage(p, page);
}

void FindEndOfFile(Paglet& p) {
  Console& con = p.console;
  ViewState& v = p.view;
  const int file = v.fileNumber;
  // Input still arriving has its pages once it has ended. Its wait is part
  // of the scan: Escape or Ctrl+C stops it, and other keys are kept for the
  // page. Meanwhile the scan's own words say what PAGLET waits for, with
  // what has arrived so far.
  if (p.files.StillArriving(file)) ShowFindingEnd(con, p.Check(p.files.Length(file), 0));
  bool stopped = false;
  const auto stop = [&con, &stopped] {
    stopped = stopped || PollScanKey(con) == ScanKey::Stop;
    return stopped;
  };
  const bool ended = p.Check(p.files.WaitForInputEnd(file, stop), true);
  // The wait is over, not the scan: every page that has arrived is found,
  // so that a search examines them all.
  if (!ended) p.files.Recheck(file);
  const std::int64_t kept = p.Check(p.files.Position(file), 1);
  const std::int64_t length = p.Check(p.files.Length(file), 0);

  ShowFindingEnd(con, length);

  // The pages known are still the file's: the scan goes on from the last
  // kept one of them, as if the text began there.
  PageStarts& pages = p.pages;
  const std::int32_t from = PageStarts::KeptPageFor(pages.lastKnownPage);
  const std::int64_t base = pages.KeptStart(from) - 1;
  ScanFailure failure;
  const ScanSource whole = SourceOf(p, failure);
  const ScanSource source = [&whole, base](std::int64_t offset, std::span<char> out) {
    return whole(base + offset, out);
  };
  ScanHooks hooks;
  hooks.poll = [&con] { return PollScanKey(con); };
  hooks.progress = [&con, base](std::int64_t position) {
    // A running count would keep the listener from hearing anything else.
    const HearingScope unheard(con.pc(), Hearing::Never);
    con.MoveCursor(12, 1);
    con.WriteLine("Reading byte # " + LongToText(base + position) + " ");
  };
  PageStarts found;
  const TextForm form = p.files.Form(file);
  const bool completed = ScanPageStarts(source, length - base, hooks, found, {}, form);
  if (form.formatted) RecordKeptStyles(source, length - base, found, form, pages.KeptStyle(from));
  // The pages are moved over one kept start at a time, so that the two tables
  // never both hold every page of a long file; plain text has no styles to
  // keep.
  for (std::int32_t page = 0; page <= found.lastKnownPage && !found.kept.empty();
       page += kKeepEveryPage) {
    pages.Record(from + page, found.kept.front() + base);
    found.kept.pop_front();
    if (form.formatted) pages.RecordStyle(from + page, found.KeptStyle(page));
  }
  const std::int64_t reached = std::int64_t{from} + found.lastKnownPage;
  pages.lastKnownPage =
      static_cast<std::int32_t>(std::clamp<std::int64_t>(reached, pages.lastKnownPage, INT32_MAX));
  // No page is kept past what the file holds now, should it shrink during
  // the scan.
  const std::int64_t now = p.Check(p.files.Length(file), 0);
  std::int32_t& last = p.pages.lastKnownPage;
  while (last > 0 && PageStartOf(p, last) > now) --last;
  pages.lengthSeen = now;

  p.Check(p.files.SetPosition(file, kept));
  v.stopRequest = !completed || !ended;
  p.pages.endKnown = ended && completed && !failure.First();
  p.Check(failure.First());
}

Step PreviousPage(Paglet& p) {
  if (p.view.pageIndex == 0) return Step::CommandWait;
  return JumpToPage(p, p.view.pageIndex - 1);
}

Step FirstPage(Paglet& p) {
  if (p.view.pageIndex == 0) return Step::CommandWait;
  return JumpToPage(p, 0);
}

Step TenthsInto(Paglet& p, int tenths) {
  if (const std::optional<Step> refitted = RefitPageStarts(p)) return *refitted;
  if (!p.pages.endKnown) FindEndOfFile(p);
  if (p.view.stopRequest) {
    // An interrupted scan goes on as if PgDn had been pressed.
    p.view.stopRequest = false;
    return Step::NextPage;
  }
  const std::int64_t page = static_cast<std::int64_t>(p.pages.lastKnownPage) * tenths / 10;
  return JumpToPage(p, static_cast<std::int32_t>(page));
}

}  // namespace paglet
