#include "console/line_editor.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace paglet {
namespace {

constexpr std::uint16_t kInsertShape = 0x0107;

// One call of EditField: the caller's parameters and the working state.
class FieldEdit {
 public:
  FieldEdit(Console& console, std::uint16_t normalShape, bool& escaped, int width, int length,
            bool& pageUp, int columnBase, int row, Text& fieldText, bool echo, bool& leftOut,
            bool homeAndEnd)
      : console_(console),
        normalShape_(normalShape),
        escaped_(escaped),
        width_(std::clamp(width, 1, kScreenColumns)),
        length_(std::max(length, width_)),
        scrolls_(echo && length_ > width_),
        pageUp_(pageUp),
        columnBase_(columnBase),
        row_(row),
        field_(fieldText),
        echo_(echo),
        leftOut_(leftOut),
        homeAndEnd_(homeAndEnd) {}

  // Edits until input ends; returns the accepted text.
  Text Run() {
    Restart();
    // The offered text is heard as it first shows; after that only the
    // keys' echo is, not the field drawn again around it.
    if (scrolls_) ShowWindow(field_);
    const HearingScope echoOnly(console_.pc(), Hearing::Never);
    while (!HandleKey()) {
    }
    if (scrolls_) {
      position_ = static_cast<int>(accepted_.size()) + 1;
      ShowWindow(accepted_);
    } else if (echo_) {
      Redraw(accepted_);
    }
    console_.SetCursorShape(normalShape_);
    return accepted_;
  }

 private:
  void Restart() {
    position_ = 1;
    escaped_ = false;
    pageUp_ = false;
    leftOut_ = false;
    insert_ = false;
    accepted_.clear();
    starting_ = field_;
  }

  // Handles one key and returns true when input ends.
  bool HandleKey() {
    const std::size_t at = Index();
    // The accepted text is what lies left of the cursor; while it is shorter
    // than the field text, the field's own character stands under the cursor.
    const bool charUnder = accepted_.size() < field_.size() && at < field_.size();
    if (scrolls_) ShowWindow(field_);
    if (echo_) {
      console_.MoveCursor(row_, columnBase_ + position_ - scroll_);
      console_.SetCursorShape(insert_ ? kInsertShape : normalShape_);
    }
    const Key key = console_.WaitForKey();

    if (key == keys::kEscape) {
      if (position_ == 1) {
        escaped_ = true;
        return true;
      }
      Redraw(starting_);
      field_ = starting_;
      Restart();
      return false;
    }
    if (key == keys::kPgUp) {
      pageUp_ = true;
      return true;
    }
    if (key == keys::kLeft) {
      if (position_ == 1) {
        leftOut_ = true;
        return true;
      }
      if (position_ == 2) {
        Restart();
      } else {
        accepted_ = accepted_.substr(0, Index() - 1);
        --position_;
      }
      SayUnderCursor();
      return false;
    }
    if (key == keys::kRight && charUnder) {
      const bool ended = Type(Key::Character(field_[at]), true, true);
      if (!ended) SayUnderCursor();
      return ended;
    }
    if (key == keys::kEnter) {
      if (insert_ && charUnder) accepted_ = field_;
      return true;
    }
    if (homeAndEnd_ && key == keys::kHome) {
      position_ = 1;
      field_ = starting_;
      accepted_.clear();
      Redraw(field_);
      return false;
    }
    if (homeAndEnd_ && key == keys::kEnd) {
      position_ = static_cast<int>(field_.size()) + 1;
      if (position_ > length_) --position_;
      accepted_ = field_;
      if (echo_) Write(columnBase_ + 1, field_);
      return false;
    }
    if (key == keys::kIns) {
      insert_ = !insert_;
      return false;
    }
    if (key == keys::kBackspace) {
      if (position_ > 1) {
        if (at - 1 < field_.size()) Echo(field_[at - 1]);
        if (!accepted_.empty()) accepted_.pop_back();
        if (at - 1 < field_.size()) field_.erase(at - 1, 1);
        --position_;
        Redraw(field_);
      }
      return false;
    }
    if (key == keys::kDel) {
      if (charUnder) {
        Echo(field_[at]);
        field_.erase(at, 1);
        if (echo_) Write(columnBase_ + 1, field_ + ' ');
      }
      return false;
    }
    return Type(key, charUnder, false);
  }

  // Any key without an editing role becomes text: an extended key its two
  // characters of code, which take one position of the field.
  bool Type(Key key, bool charUnder, bool movedOver) {
    const std::size_t at = Index();
    accepted_ += KeyCodeText(key);
    if (charUnder) {
      if (insert_ && !movedOver) {
        field_ = accepted_ + field_.substr(at);
        if (echo_) Write(columnBase_ + position_, std::string_view(field_).substr(at));
      } else {
        field_ = accepted_ + field_.substr(at + 1);
      }
    }
    if (field_.size() < static_cast<std::size_t>(position_)) field_ = accepted_;
    const char typed = key.character();
    if (echo_ && !key.IsExtended() && static_cast<unsigned char>(typed) > 31) {
      Write(columnBase_ + position_, std::string_view(&typed, 1));
      if (!movedOver) Echo(typed);
    }
    ++position_;
    if (position_ > length_) return true;
    if (insert_ && field_.size() == static_cast<std::size_t>(length_)) {
      accepted_ = field_;
      return true;
    }
    return false;
  }

  std::size_t Index() const { return static_cast<std::size_t>(position_ - 1); }

  // Says a character typed, removed or come to as itself.
  void Echo(char c) {
    if (echo_) console_.SayCharacter(static_cast<std::uint8_t>(c));
  }

  void SayUnderCursor() {
    if (Index() < field_.size()) Echo(field_[Index()]);
  }

  // Writes text on the field's row from `column`, cut at the screen's edge
  // so that it never wraps onto the next row.
  void Write(int column, std::string_view text) {
    if (scrolls_) return;  // ShowWindow draws the field before every key.
    const int room = std::max(0, kScreenColumns - column + 1);
    console_.MoveCursor(row_, column);
    console_.WriteText(text.substr(0, static_cast<std::size_t>(room)));
  }

  // Shows the part of the text that the field's columns hold, scrolled so
  // that the cursor stands within them.
  void ShowWindow(std::string_view text) {
    if (position_ - scroll_ > width_) scroll_ = position_ - width_;
    if (position_ <= scroll_) scroll_ = position_ - 1;
    Text shown(text.substr(std::min(text.size(), static_cast<std::size_t>(scroll_)),
                           static_cast<std::size_t>(width_)));
    shown.resize(static_cast<std::size_t>(width_), ' ');
    console_.MoveCursor(row_, columnBase_ + 1);
    console_.WriteText(shown);
  }

  // Redraws the text, padded with blanks or cut to exactly the field's width.
  void Redraw(std::string_view text) {
    if (!echo_ || scrolls_) return;
    Text shown(text.substr(0, static_cast<std::size_t>(width_)));
    shown.resize(static_cast<std::size_t>(width_), ' ');
    Write(columnBase_ + 1, shown);
  }

  Console& console_;
  const std::uint16_t normalShape_;
  bool& escaped_;
  const int width_;
  const int length_;
  const bool scrolls_;
  bool& pageUp_;
  const int columnBase_;
  const int row_;
  Text& field_;
  const bool echo_;
  bool& leftOut_;
  const bool homeAndEnd_;

  int position_ = 1;
  int scroll_ = 0;  // How many characters lie left of the field's first column.
  Text accepted_;
  Text starting_;
  bool insert_ = false;
};

}  // namespace

FieldResult EditField(Console& console, const FieldRequest& request) {
  FieldResult result;
  result.field = request.field;
  FieldEdit edit(console, request.normalShape, result.escaped, request.width, request.length,
                 result.pageUp, request.columnBase, request.row, result.field, request.echo,
                 result.leftOut, request.homeAndEnd);
  result.text = edit.Run();
  return result;
}

WaitedKey WaitKey(Console& console, std::uint16_t normalShape) {
  const FieldResult result = EditField(console, {.normalShape = normalShape});
  return {UpperCaseAz(KeyFromCodeText(result.text)), result.escaped, result.pageUp, result.leftOut};
}

}  // namespace paglet
