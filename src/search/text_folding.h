#pragma once
// The search compares a-z as A-Z unless the case is exact, and a form feed
// as the code 2 the display reads it as; every other code, the accented
// letters too, is compared as it is.

#include <string_view>

#include "fileio/text_formatting.h"

namespace paglet {

class TextFolding {
 public:
  explicit TextFolding(bool exactCase);
  // The code that `c` is compared as.
  unsigned char operator()(unsigned char c) const { return table_[c]; }
  // Whether `text` holds `part`; an empty part is held by every text.
  // Looks at 16 places at once for the part's first and last characters.
  bool Holds(std::string_view text, std::string_view part) const;
  // Whether a file's bytes in `form` hold `part` as the display shows
  // them: UTF-8 by its CP437 cells, decoded into `cells`, so a look-alike
  // is found as what it looks like; formatted text by its cells alone,
  // "NAME" and not "N BS N".
  bool HoldsInFile(std::string_view bytes, std::string_view part, TextForm form, Text& cells) const;

 private:
  bool SameAt(const char* text, std::string_view part) const;

  unsigned char table_[256] = {};
  // The codes that fold to each code: at most a letter's two cases, or a
  // form feed and code 2.
  struct Codes {
    unsigned char code[2] = {};
    int count = 0;
  };
  Codes foldedFrom_[256] = {};
};

}  // namespace paglet
