/*
 * Takes DOS names apart and checks them as plain text, without asking the host whether anything
 * exists. SplitDosName yields the drive and components for a walk through folders, while
 * FolderPartLength only finds where a pattern's folder part ends. The two validity checks differ
 * in strictness: one accepts only 8.3 names, the other also accepts long names. No function here
 * keeps state, so they can be called in any order.
 */
#include "dos/dos_names.h"

#include <algorithm>

#include "pc/cp437.h"

namespace paglet {
namespace {

constexpr std::string_view kShortNamePunctuation = "!#$%&'()-@^_`{}~";
constexpr std::string_view kNeverInNames = "\"*:<>?|";

}  // namespace

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsShortNameChar(char c) {
  // char may be signed, and without the cast the codes from 128 up would compare as negative.
  const auto code = static_cast<unsigned char>(c);
  if (code >= 0x80) return true;
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return kShortNamePunctuation.find(c) != std::string_view::npos;
}

DosNameParts SplitDosName(std::string_view name) {
  DosNameParts parts;
  if (name.size() >= 2 && name[1] == ':') {
    // Only a letter makes a drive, so "1:X" stays one component. "C:A.TXT" gives drive 2 and is
    // not absolute.
    const char letter = UpperAz(name[0]);
    if (letter >= 'A' && letter <= 'Z') {
      parts.drive = letter - 'A';
      name.remove_prefix(2);
    }
  }
  parts.absolute = !name.empty() && IsSeparator(name.front());
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = start;
    while (end < name.size() && !IsSeparator(name[end])) ++end;
    if (end > start) parts.components.emplace_back(name.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// "C:\DOCS\*.TXT" gives 8 and "C:*.TXT" gives 2, so the rest from there is the bare pattern.
std::size_t FolderPartLength(std::string_view name) {
  const std::size_t separator = name.find_last_of("\\/");
  if (separator != std::string_view::npos) return separator + 1;
  if (name.size() >= 2 && name[1] == ':') return 2;
  return 0;
}

// The name is split at its first dot. "A.B.C" therefore has the extension "B.C", which fails
// because a dot is not a name character.
bool IsValidShortName(std::string_view name) {
  const std::size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view extension =
      dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || extension.size() > 3) return false;
  if (dot != std::string_view::npos && extension.empty()) return false;
  return std::all_of(base.begin(), base.end(), IsShortNameChar) &&
         std::all_of(extension.begin(), extension.end(), IsShortNameChar);
}

bool IsValidNewName(std::string_view component) {
  if (component.empty() || component == "." || component == "..") return false;
  return std::none_of(component.begin(), component.end(), [](char c) {
    return static_cast<unsigned char>(c) < 32 || IsSeparator(c) ||
           kNeverInNames.find(c) != std::string_view::npos;
  });
}

}  // namespace paglet
