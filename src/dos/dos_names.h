#pragma once
// DOS names as texts: their parts and what DOS allows in them. DOS compares
// them without regard to a-z case (pc/cp437.h).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/text.h"

namespace paglet {

inline constexpr int kDriveC = 2;  // Drive letters count from A:, which is 0.

// A DOS name taken apart: "C:\DOCS\A.TXT" is drive 2, absolute, DOCS and
// A.TXT; "..\B" is no drive, relative, .. and B. "\" and "/" both separate.
struct DosNameParts {
  std::optional<int> drive;
  bool absolute = false;
  // Empty ones (from "\\" or a trailing "\") are left out.
  std::vector<Text> components;
};

DosNameParts SplitDosName(std::string_view name);

// Returns where the folder part of a name or pattern ends: after its last
// "\", "/" or drive colon, and 0 when it has none.
std::size_t FolderPartLength(std::string_view name);

bool IsSeparator(char c);

// True for a character an 8.3 name may hold.
bool IsShortNameChar(char c);

// True for a valid 8.3 name: 1-8 name characters, then optionally "." and
// 1-3 more; letters of either case, digits, the punctuation DOS allows and
// 128-255.
bool IsValidShortName(std::string_view name);

// True for a name a new file may be given: not empty, not "." or "..", with
// no control character, no separator and none of " * : < > ? |. Long names
// are allowed: the host keeps them as given.
bool IsValidNewName(std::string_view component);

}  // namespace paglet
