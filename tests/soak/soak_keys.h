#pragma once
// The keys a soak run presses: every key the program answers, alone or in
// the short sequences that reach its prompts and dialogs, drawn from the
// run's random stream. A draw says which files its keys may change.

#include <random>
#include <string>
#include <vector>

#include "pc/keys.h"

namespace paglet::soak {

struct KeyDraw {
  std::vector<Key> keys;
  bool typedAhead = false;  // The keys are already waiting while the program works.
  // Upper-cased base names of the files the keys may change; "*" for the
  // printer's target.
  std::vector<std::string> mayChange;
};

struct DrawContext {
  const std::vector<std::string>& names;  // The host paths that can be viewed.
  std::string viewed;                     // The upper-cased base name, or empty.
  std::string viewedSpec;                 // The name it was opened with.
  int draws = 0;                          // It counts the draws, for names that are new each time.
  // Standard input is viewed: E, and the dialog's delete and rename, say it
  // is no file on disk and wait for a key.
  bool viewingInput = false;
};

KeyDraw DrawKeys(std::mt19937_64& random, DrawContext& context);

// Returns a key's name, short and unambiguous: "PgDn", "Esc", "'a'", "F1",
// "0;118".
std::string KeyName(Key key);

}  // namespace paglet::soak
