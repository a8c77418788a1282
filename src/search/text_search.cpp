#include "search/text_search.h"

#include <array>
#include <string_view>

#include "console/line_editor.h"
#include "pc/cp437.h"

namespace paglet {
namespace {

constexpr std::string_view kSearching = "Searching";
constexpr std::string_view kNotFound = "String Not Found";
constexpr std::string_view kTextPrompt = "Enter search string: ";
constexpr std::string_view kCasePrompt = "Case sensitive? ";
// Indexed by caseSensitive.
constexpr std::array<std::string_view, 2> kAnswerWords = {"N", "Y"};
constexpr int kTextWidth = 58;

struct FieldAnswer {
  Text result;
  bool escaped = false;
};

FieldAnswer AskField(Paglet& p, int row, int columnBase, int width, Text& field) {
  int escaped = 0;
  int pageUp = 0;
  int leftOut = 0;
  int homeAndEnd = 0;
  FieldAnswer answer;
  EditField(p.console, p.program.cursorShape, escaped, width, pageUp, columnBase, row,
            answer.result, field, 1, leftOut, homeAndEnd);
  answer.escaped = escaped != 0;
  // Enter without typing takes the text shown.
  if (answer.result.empty()) answer.result = field;
  return answer;
}

// The search text on row 10. False when escaped or left empty; the text
// kept from before then stays as it was.
bool AskForText(Paglet& p) {
  Text& kept = p.search.searchText;
  p.console.ClearTextWindow();
  p.console.SetCursorPos(BiosPos{0, 9});
  Text prompt(kTextPrompt);
  prompt += kept;
  p.console.DosPrint(prompt);
  Text field = kept;
  const FieldAnswer answer =
      AskField(p, 10, static_cast<int>(kTextPrompt.size()), kTextWidth, field);
  if (answer.escaped || answer.result.empty()) return false;
  kept = answer.result;
  return true;
}

// The case question on row 12: Y turns exact comparison on; N, or any
// other key, turns it off; Enter keeps the answer shown. False when escaped.
bool AskForCase(Paglet& p) {
  int& caseSensitive = p.search.caseSensitive;
  p.console.SetCursorPos(BiosPos{0, 11});
  Text prompt(kCasePrompt);
  prompt += kAnswerWords[caseSensitive != 0 ? 1 : 0];
  p.console.DosPrint(prompt);
  Text field(kAnswerWords[caseSensitive != 0 ? 1 : 0]);
  const FieldAnswer answer = AskField(p, 12, static_cast<int>(kCasePrompt.size()), 1, field);
  if (answer.escaped) return false;
  Text word = UpperCaseAz(answer.result);
  if (word != kAnswerWords[0] && word != kAnswerWords[1]) word = field;
  caseSensitive = word == kAnswerWords[1] ? 1 : 0;
  return true;
}

// The status line's page and byte figures count along with the search.
void ShowFigures(Paglet& p, std::int32_t page, std::int64_t position) {
  Console& con = p.console;
  con.SetColours(0, 7);
  con.MoveCursor(25, 8);
  con.WriteText(LongToText(page + 1) + "  ");
  con.MoveCursor(25, 22);
  con.WriteText(LongToText(position) + "  ");
  con.SetColours(p.program.normalFg, p.program.normalBg);
}

// A screen line holds the text, and so does its file line, which the page
// written next then marks: the page shown always shows the text marked.
bool HoldsHit(const PageText& page, std::string_view needle, bool exactCase) {
  for (const ScreenLine& line : page.lines) {
    if (HoldsText(line.text, needle, exactCase) &&
        HoldsText(page.fileLines[line.fileLine], needle, exactCase)) {
      return true;
    }
  }
  return false;
}

}  // namespace

Step SearchCommand(Paglet& p, char direction, const PageLayout& layout) {
  Console& con = p.console;
  ViewState& v = p.view;
  v.messageText = kSearching;
  con.ShowStatusField(v.messageText, kMessageColumn);

  v.highlightMatches = SearchPages(p, direction, layout);
  if (!v.highlightMatches) {
    v.messageText = kNotFound;
    con.ShowStatusField(v.messageText, kMessageColumn);
  }

  con.ClearTextWindow();
  v.screenRow = 1;
  v.outColumn = 0;
  con.SetCursorPos(BiosPos{0, 1});
  v.rawLine.clear();
  v.droppedBytes.clear();
  p.files.SetPosition(v.fileNumber, p.pages.starts[static_cast<std::size_t>(v.pageIndex)]);
  return Step::ReadStep;
}

bool SearchPages(Paglet& p, char direction, const PageLayout& layout) {
  if (!AskForText(p) || !AskForCase(p)) return false;
  const bool exactCase = p.search.caseSensitive != 0;
  const std::string_view needle = p.search.searchText;
  const bool forward = direction == '>';
  const PageStarts& pages = p.pages;

  for (std::int32_t page = p.view.pageIndex + (forward ? 1 : -1);
       page >= 0 && page <= pages.lastKnownPage; page += forward ? 1 : -1) {
    const std::int64_t start = pages.starts[static_cast<std::size_t>(page)];
    ShowFigures(p, page, start);
    const PageText text = layout(start);
    if (HoldsHit(text, needle, exactCase)) {
      // One beep, whatever the beeps setting says.
      p.console.Beep();
      p.view.pageIndex = page;
      return true;
    }
    // Nothing comes after the end of the text; before it a file that has
    // shrunk may still hold earlier pages.
    if (forward && text.textEnds) break;
  }
  return false;
}

}  // namespace paglet
