#include "search/text_search.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <deque>
#include <string_view>

#include "console/line_editor.h"
#include "pc/cp437.h"
#include "scan/open_document.h"
#include "search/text_finder.h"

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

// The search text on row 10. False when escaped or left empty; the text
// kept from before then stays as it was.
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

// The case question on row 12: Y turns exact comparison on; N, or any
// other key, turns it off; Enter keeps the answer shown. False when escaped.
bool AskForCase(Paglet& p) {
  int& caseSensitive = p.search.caseSensitive;
  p.console.SetCursorPos(BiosPos{0, 11});
  Text prompt(kCasePrompt);
  prompt += kAnswerWords[caseSensitive != 0 ? 1 : 0];
  p.console.DosPrint(prompt);
  const Text shown(kAnswerWords[caseSensitive != 0 ? 1 : 0]);
  const FieldAnswer answer = AskField(p, 12, static_cast<int>(kCasePrompt.size()), 1, shown);
  if (answer.escaped) return false;
  // Any other key stands in the field's text, and is no Y.
  const Text word = UpperCaseAz(answer.result);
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

// The examination: the text found in the file's bytes, then the pages
// around it laid out by the page rule. A page holds a hit when one of its
// screen lines holds the text whole, so its file line holds it too and the
// page written next marks it.
class Examination {
 public:
  Examination(Paglet& p, bool exactCase)
      : p_(p),
        fold_(exactCase),
        needle_(Folded(p.search.searchText)),
        length_(p.files.Length(p.view.fileNumber)),
        source_(SourceOf(p, failure_)) {
    request_.source = &source_;
    request_.needle = p.search.searchText;
    request_.exactCase = exactCase;
    request_.progress = [this](std::int64_t offset) {
      ShowFigures(p_, KeptPageAt(offset), offset + 1);
    };
  }
  Examination(const Examination&) = delete;
  Examination& operator=(const Examination&) = delete;

  // A read that failed on a worker, raised here on the program's thread.
  void RaiseFailure() {
    if (failure_ != 0) p_.Raise(failure_);
  }

  // The first page after `page` that holds a hit, or -1.
  std::int32_t Forward(std::int32_t page) {
    const std::int32_t last = p_.pages.lastKnownPage;
    if (page + 1 > last) return -1;
    std::int32_t from = page + 1;
    std::int64_t fromByte = Start(from) - 1;
    for (;;) {
      const std::int64_t at = FindFirst(request_, fromByte, length_);
      if (at < 0) return -1;
      std::int32_t found = -1;
      std::int32_t next = -1;
      ForEachPage(source_, length_, p_.pages, std::max(from, KeptPageAt(at)), last,
                  [&](const Page& shown) {
                    if (shown.start - 1 > at) {
                      next = shown.index;
                      fromByte = shown.start - 1;
                      return false;
                    }
                    ShowFigures(p_, shown.index, shown.start);
                    if (!Hit(shown)) return true;
                    found = shown.index;
                    return false;
                  });
      // Past the last page, or past the end of the text: nothing more.
      if (found >= 0 || next < 0) return found;
      from = next;
    }
  }

  // The nearest page before `page` that holds a hit, or -1.
  std::int32_t Backward(std::int32_t page) {
    if (page == 0) return -1;
    std::int64_t toByte = Start(page) - 1;
    for (;;) {
      const std::int64_t at = FindLast(request_, 0, toByte);
      if (at < 0) return -1;
      // The page that holds the occurrence: the last one starting at or
      // before it.
      std::int32_t holder = -1;
      std::int64_t holderStart = 0;
      bool hit = false;
      ForEachPage(source_, length_, p_.pages, KeptPageAt(at), page - 1, [&](const Page& shown) {
        if (shown.start - 1 > at) return false;
        holder = shown.index;
        holderStart = shown.start;
        hit = Hit(shown);
        return true;
      });
      if (holder < 0) return -1;
      ShowFigures(p_, holder, holderStart);
      if (hit) return holder;
      // Every occurrence on that page has been looked at.
      if (holder == 0) return -1;
      toByte = holderStart - 1;
    }
  }

 private:
  std::string Folded(std::string_view text) const {
    std::string folded(text);
    for (char& c : folded) c = static_cast<char>(fold_(static_cast<unsigned char>(c)));
    return folded;
  }

  bool Hit(const Page& page) const {
    for (const ScreenLine& line : page.lines) {
      if (fold_.Holds(line.bytes, needle_)) return true;
    }
    return false;
  }

  std::int64_t Start(std::int32_t page) const {
    return PageStart(source_, length_, p_.pages, page);
  }

  // The last kept page that starts at or before 0-based `offset`.
  std::int32_t KeptPageAt(std::int64_t offset) const {
    const std::deque<std::int64_t>& kept = p_.pages.kept;
    const auto usable = std::min(
        kept.size(), static_cast<std::size_t>(p_.pages.lastKnownPage / kKeepEveryPage + 1));
    const auto after = std::upper_bound(
        kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(usable), offset + 1);
    const auto index = std::max<std::ptrdiff_t>(0, after - kept.begin() - 1);
    return static_cast<std::int32_t>(index) * kKeepEveryPage;
  }

  Paglet& p_;
  TextFolding fold_;
  std::string needle_;
  std::int64_t length_ = 0;
  std::atomic<int> failure_{0};
  ScanSource source_;
  FindRequest request_;
};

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
  p.files.SetPosition(v.fileNumber, PageStartOf(p, v.pageIndex));
  return Step::ReadStep;
}

bool SearchPages(Paglet& p, char direction) {
  if (!AskForText(p) || !AskForCase(p)) return false;
  Examination examination(p, p.search.caseSensitive != 0);
  const std::int32_t found = direction == '>' ? examination.Forward(p.view.pageIndex)
                                              : examination.Backward(p.view.pageIndex);
  examination.RaiseFailure();
  if (found < 0) return false;
  // One beep, whatever the beeps setting says.
  p.console.Beep();
  p.view.pageIndex = found;
  return true;
}

}  // namespace paglet
