#include "search/text_search.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "console/line_editor.h"
#include "pc/cp437.h"
#include "scan/open_document.h"
#include "scan/page_search.h"
#include "search/text_folding.h"

namespace paglet {
namespace {

constexpr char kBackspace = 8;
constexpr char kEscape = 27;
constexpr std::string_view kSearching = "Searching";
constexpr std::string_view kNotFound = "String Not Found";
constexpr std::string_view kTextPrompt = "Enter search string: ";
constexpr std::string_view kCasePrompt = "Case sensitive? ";
// The answers shown for caseSensitive false and true.
constexpr std::array<std::string_view, 2> kAnswerWords = {"N", "Y"};
constexpr int kTextWidth = 58;

struct FieldAnswer {
  Text result;
  bool escaped = false;
};

FieldAnswer AskField(Paglet& p, int row, int columnBase, int width, const Text& field) {
  const FieldResult edited = EditField(p.console, {.normalShape = p.program.cursorShape,
                                                   .row = row,
                                                   .columnBase = columnBase,
                                                   .width = width,
                                                   .field = field,
                                                   .echo = true});
  FieldAnswer answer{edited.text, edited.escaped};
  // Enter without typing takes the text shown, as the edit left it.
  if (answer.result.empty()) answer.result = edited.field;
  return answer;
}

// Asks for the search text on row 10. It returns false when escaped or left
// empty, and the text kept from before then stays as it was.
bool AskForText(Paglet& p) {
  Text& kept = p.search.searchText;
  p.console.ClearTextWindow();
  p.console.SetCursorPos(BiosPos{0, 9});
  Text prompt(kTextPrompt);
  prompt += kept;
  p.console.DosPrint(prompt);
  const FieldAnswer answer =
      AskField(p, 10, static_cast<int>(kTextPrompt.size()), kTextWidth, kept);
  if (answer.escaped || answer.result.empty()) return false;
  kept = answer.result;
  return true;
}

// Asks the case question on row 12: Y turns exact comparison on; N, or any
// other key, turns it off; Enter keeps the answer shown. It returns false
// when escaped.
bool AskForCase(Paglet& p) {
  bool& caseSensitive = p.search.caseSensitive;
  p.console.SetCursorPos(BiosPos{0, 11});
  const Text shown(kAnswerWords[caseSensitive ? 1 : 0]);
  p.console.DosPrint(Text(kCasePrompt) + shown);
  const FieldAnswer answer = AskField(p, 12, static_cast<int>(kCasePrompt.size()), 1, shown);
  if (answer.escaped) return false;
  // Any other key stands in the field's text, and is no Y.
  const Text word = UpperCaseAz(answer.result);
  caseSensitive = word == kAnswerWords[1];
  return true;
}

// The status line's page and byte figures count along with the search,
// each blanked to the end of its field: a search back from page 1000 to
// page 1 would otherwise leave "1  0".
void ShowFigures(Paglet& p, std::int32_t page, std::int64_t position) {
  constexpr std::size_t kPageCells = 7;    // Columns 8-14, before "Bytes: ".
  constexpr std::size_t kBytesCells = 11;  // Columns 22-32, before the percentage.
  const auto filled = [](Text figure, std::size_t cells) {
    if (figure.size() < cells) figure.resize(cells, ' ');
    return figure;
  };
  Console& con = p.console;
  con.SetColours(0, 7);
  con.MoveCursor(25, 8);
  con.WriteText(filled(LongToText(page + 1), kPageCells));
  con.MoveCursor(25, 22);
  con.WriteText(filled(LongToText(position), kBytesCells));
  con.SetColours(p.program.normalFg, p.program.normalBg);
}

// Examines the pages in the search's direction, laid out by the display's
// page rule on several threads, and gives the nearest one that holds a hit.
// A page holds a hit when one of its screen lines holds the text whole: its
// file line then holds it too, and the page written next marks it.
std::optional<std::int32_t> Examine(Paglet& p, char direction) {
  const bool forward = direction == '>';
  const std::int32_t shown = p.view.pageIndex;
  PageSearch search{
      .from = shown + (forward ? 1 : -1),
      .to = forward ? p.pages.lastKnownPage : 0,
      .direction = forward ? SearchDirection::Forward : SearchDirection::Backward,
      .progress =
          [&p](std::int32_t page) {
            // A kept start is in the table already; the others are a few
            // pages of the rule away. Running figures go unheard.
            const HearingScope unheard(p.console.pc(), Hearing::Never);
            ShowFigures(
                p, page,
                page % kKeepEveryPage == 0 ? p.pages.KeptStart(page) : PageStartOf(p, page));
            p.console.ShowProgress();
          },
      .form = p.files.Form(p.view.fileNumber),
  };
  if (forward ? search.from > search.to : search.from < search.to) return std::nullopt;

  const TextFolding fold(p.search.caseSensitive);
  const std::string_view needle = p.search.searchText;
  // A page's screen lines are bytes of its run: a run whose bytes do not
  // hold the text has no page that does. A UTF-8 run is compared as the
  // cells it shows, a look-alike as what it looks like: a screen line ends
  // at a whole character, so its cells are cells of the run. Formatted text
  // with a strike or a sequence in it is laid out.
  search.mayHold = [&fold, needle, form = search.form](std::string_view bytes) {
    const bool struckOrStyled =
        form.formatted && std::any_of(bytes.begin(), bytes.end(),
                                      [](char c) { return c == kBackspace || c == kEscape; });
    Text cells;
    return struckOrStyled || fold.HoldsInFile(bytes, needle, form, cells);
  };
  ScanFailure failure;
  const std::int64_t length = p.Check(p.files.Length(p.view.fileNumber), 0);
  const std::optional<std::int32_t> found = FindPage(
      SourceOf(p, failure), length, p.pages, search,
      [&fold, needle, form = search.form](const Page& page) {
        Text cells;
        return std::any_of(page.lines.begin(), page.lines.end(), [&](const ScreenLine& line) {
          return fold.HoldsInFile(line.bytes, needle, form, cells);
        });
      });
  p.Check(failure.First());
  // The figures end on the page found, or else on the last one examined.
  const std::int32_t last = found.value_or(search.to);
  ShowFigures(p, last, PageStartOf(p, last));
  return found;
}

}  // namespace

Step SearchCommand(Paglet& p, char direction) {
  Console& con = p.console;
  ViewState& v = p.view;
  v.messageText = kSearching;
  con.ShowStatusField(v.messageText, kMessageColumn);

  v.highlightMatches = SearchPages(p, direction);
  if (!v.highlightMatches) {
    v.messageText = kNotFound;
    con.ShowStatusField(v.messageText, kMessageColumn);
  }

  con.ClearTextWindow();
  v.screenRow = 1;
  v.outColumn = 0;
  con.SetCursorPos(BiosPos{0, 1});
  v.rawLine.clear();
  PositionAtPage(p, v.pageIndex);
  return Step::ReadStep;
}

bool SearchPages(Paglet& p, char direction) {
  if (!AskForText(p) || !AskForCase(p)) return false;
  const std::optional<std::int32_t> found = Examine(p, direction);
  if (!found) return false;
  // One beep, whatever the beeps setting says.
  p.console.Beep();
  p.view.pageIndex = *found;
  return true;
}

}  // namespace paglet
