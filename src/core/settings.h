#pragma once
// The viewer settings and the program state set at start, with the fixed
// tables.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "pc/text.h"

namespace paglet {

inline constexpr std::string_view kKeyLine =
    "? <> . 1-9 B C D E F H I L N O P R S T ^PU ^PD End Home PD PU";
inline constexpr std::array<std::string_view, 2> kOnOffWords = {"ON", "OFF"};

inline constexpr std::uint16_t kNormalShapeColour = 0x0607;
inline constexpr std::uint16_t kNormalShapeMono = 0x0B0C;

// Returns a setting's state after a toggle, as its status message says it.
inline std::string_view OnOffWord(bool on) { return kOnOffWords[on ? 0 : 1]; }

struct ViewerSettings {
  Text printerDevice = "LPT1:";
  bool beeps = false;
  bool dirWrite = false;
  bool filter = true;
  bool swap = true;
  bool returns = true;
  bool pause = false;
  bool nonStop = false;
  bool sentence = false;
  bool helpMode = false;
  bool printOnOpen = false;
  bool monoForced = false;
  Text editorPath;
  Text optionLetters;
};

struct ProgramState {
  int videoMode = 3;
  int normalFg = 7;
  int normalBg = 0;
  std::uint16_t cursorShape = kNormalShapeColour;
  int startAttr = 7;
  bool versionShown = false;
  Text keyLine{kKeyLine};  // The key summary shown on row 1.
  Text fileSpec;
  Text dirPart;
};

}  // namespace paglet
