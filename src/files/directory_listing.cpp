/*
 * Turns an answer into a search pattern, walks the matches into a grid and offers a choice when a
 * page is full or the listing ends. DirectoryListing repeats ListDirectory until something matched
 * or the user escaped, and turns the status into the next step. One Listing serves one call: Ask
 * fills the pattern and folder, List searches with them, and Place and Choose share the slot of
 * the last name. The caller's result already holds the pattern when the search starts, and changes
 * after that only on a pick or on Escape at a page's choice.
 */
#include "files/directory_listing.h"

#include <string_view>

#include "console/choose_entry.h"
#include "files/dialog_box.h"
#include "pc/cp437.h"

namespace paglet {
namespace {

constexpr std::string_view kListPrompt = "Enter directory to list:";
constexpr std::string_view kListAllHint = "Press ENTER to list all files";
constexpr std::string_view kListAllHint2 = "in the current directory.";
constexpr std::string_view kFileNotFound = "File not found.";
constexpr std::string_view kEverything = "*.*";
constexpr int kNameColour = 14;
constexpr int kEntryWidth = 15;
constexpr int kLastGridColumn = 4;
constexpr int kLastPageRow = 21;
constexpr double kNamePause_s = 0.07;

bool EndsInFolder(std::string_view spec) {
  return !spec.empty() && (spec.back() == '\\' || spec.back() == ':');
}

struct Normalised {
  Text spec;
  Text dir;
};

// A bare name is a folder; a folder or drive lists everything in it; what
// has no folder of its own is looked for in the current one.
Normalised Normalise(std::string_view answer, Text currentDir) {
  Normalised n{Text(Trim(answer.empty() ? kEverything : answer)), std::move(currentDir)};
  if (n.spec.find('.') == Text::npos && !EndsInFolder(n.spec)) n.spec += '\\';
  if (EndsInFolder(n.spec)) n.spec += kEverything;
  const std::size_t last = n.spec.find_last_of("\\:");
  if (last != Text::npos) n.dir = n.spec.substr(0, last + 1);
  // A folder cut from the spec is found in it, so it is not put in front a second time.
  if (n.spec.find(n.dir) == Text::npos) n.spec = n.dir + n.spec;
  return n;
}

// A zero-based place in the grid: {1, 1} is screen row 3, column 16.
struct Slot {
  int r = 0;
  int c = 0;
};

class Listing {
 public:
  Listing(Paglet& p, const ListingRequest& request, Text& result)
      : p_(p), con_(p.console), request_(request), result_(result) {}
  // Matches arrive in found_, which dies with this object, so the transfer area must not stay on
  // it.
  ~Listing() { p_.dos.SetOwnTransferArea(); }
  Listing(const Listing&) = delete;
  Listing& operator=(const Listing&) = delete;

  ListingStatus Run() {
    if (!Ask()) return ListingStatus::Escaped;
    const ListingStatus status = List();
    con_.ClearTextWindow();
    return status;
  }

 private:
  // Asks which files to list; false after Escape.
  bool Ask() {
    int row = 12;
    con_.PutTextAttr(28, row, kListPrompt, 7);
    WriteCentred(p_, 16, kListAllHint, 7);
    WriteCentred(p_, 17, kListAllHint2, 7);
    con_.SetColours(kNameColour, 0);
    const std::optional<Text> answer = AskField(p_, {.row = 14, .columnBase = 24, .width = 30});
    if (!answer) {
      con_.ClearTextWindow();
      return false;
    }
    bool ok = false;
    const Normalised n = Normalise(*answer, p_.dos.GetCurrentDir(ok));
    spec_ = n.spec;
    dir_ = n.dir;
    result_ = spec_;
    con_.ClearTextWindow();
    return true;
  }

  ListingStatus List() {
    con_.SetTextWindow(2, 24);
    p_.dos.SetTransferArea(found_);
    if (!p_.dos.FindFirstFile(spec_)) {
      con_.Beep();
      DrawDialogBox(p_);
      WriteCentred(p_, 12, kFileNotFound, 7);
      WriteCentred(p_, 14, kPressAnyKey, 7);
      WaitAnyKey(p_);
      return ListingStatus::NothingMatched;
    }
    con_.SetTextWindow();
    int row = 1;
    con_.PutTextAttr(1, row, " " + spec_ + " ", kReverseVideo);
    con_.SetTextWindow(2, 24);
    con_.ShortPause();
    row = 2;
    con_.PutTextAttr(1, row, FoundName(found_), kNameColour);
    // The first match was written without Place, so the grid goes on at its second cell. last_ is
    // still {0, 0}, which is right if no other match follows.
    next_ = Slot{0, 1};

    bool placedOnPage = true;
    while (true) {
      if (request_.perCharacter) con_.Pause(kNamePause_s);
      const bool found = p_.dos.FindNextFile();
      // The key is polled after the next match is fetched, so Escape drops that match and goes on
      // to the final choice over the names on the page, if it has any.
      const bool escape = con_.PollKey() == keys::kEscape;
      if (escape || !found) break;
      Place(FoundName(found_));
      placedOnPage = true;
      // Grid rows 0-21 are screen rows 2-23, so a page holds 110 names, the first match counted.
      if (next_.r > kLastPageRow) {
        const ChoiceStatus status = Choose(true);
        if (status != ChoiceStatus::Other) return Finish(status);
        next_ = Slot{};
        con_.ClearTextWindow();
        // last_ keeps its place on the cleared page until Place runs again; this flag keeps the
        // final choice from using it.
        placedOnPage = false;
      }
    }
    // A full page that was the last has had the last prompt.
    if (!placedOnPage) return ListingStatus::Listed;
    con_.MoveCursor(24, 27);
    return Finish(Choose(false));
  }

  void Place(const Text& name) {
    last_ = next_;
    const int row = next_.r + 2;
    const int column = next_.c * kEntryWidth + 1;
    if (request_.perCharacter) {
      int at = row;
      con_.PutTextAttr(column, at, name, kNameColour);
    } else {
      con_.MoveCursor(row, column);
      con_.WriteLine(name);
    }
    if (++next_.c > kLastGridColumn) next_ = Slot{next_.r + 1, 0};
  }

  ChoiceStatus Choose(bool more) {
    Text picked;
    const ChoiceStatus status = ChooseEntry(con_,
                                            {.lastColumn = last_.c,
                                             .lastRow = last_.r,
                                             .more = more,
                                             .selectionAllowed = request_.selectionAllowed,
                                             .videoMode = p_.program.videoMode},
                                            picked);
    // With any other status the result keeps the pattern that Ask put there.
    if (status == ChoiceStatus::Escaped) result_.clear();
    if (status == ChoiceStatus::Chosen) result_ = dir_ + picked;
    return status;
  }

  static ListingStatus Finish(ChoiceStatus status) {
    switch (status) {
      case ChoiceStatus::Escaped: return ListingStatus::Escaped;
      case ChoiceStatus::Chosen: return ListingStatus::Picked;
      case ChoiceStatus::Other: break;
    }
    return ListingStatus::Listed;
  }

  Paglet& p_;
  Console& con_;
  const ListingRequest request_;
  Text& result_;
  Text spec_;
  Text dir_;
  FindBuffer found_;
  Slot next_;
  Slot last_;
};

}  // namespace

ListingStatus ListDirectory(Paglet& p, const ListingRequest& request, Text& result) {
  return Listing(p, request, result).Run();
}

Step DirectoryListing(Paglet& p) {
  while (true) {
    p.console.ClearTextWindow();
    const ListingStatus status = ListDirectory(
        p, {.selectionAllowed = true, .perCharacter = !p.settings.dirWrite}, p.program.fileSpec);
    switch (status) {
      // This goes round the while loop, so the user is asked for a directory again.
      case ListingStatus::NothingMatched: continue;
      case ListingStatus::Picked: return Step::TakeFileSpec;
      case ListingStatus::Escaped: return Step::FileNamePrompt;
      case ListingStatus::Listed: return Step::NewFileReset;
    }
  }
}

}  // namespace paglet
