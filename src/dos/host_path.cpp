/*
 * Writes host paths in DOS form by looking at what exists on the host. DosForm decides whether and
 * how far an argument is a path, Convert walks that path from "/" to "/", and Component writes
 * each name as it is or as its short alias. The aliases come from the listings that FolderAt keeps
 * in folders_, so a rule object does not see later changes in a folder it has read.
 */
#include "dos/host_path.h"

#include <algorithm>

#include "dos/host_folder.h"
#include "pc/cp437.h"

namespace paglet {
namespace {

constexpr char kNoCp437Code = '_';

bool Exists(std::string_view path) { return KindOf(std::string(path)) != HostKind::Missing; }

bool IsFolder(std::string_view path) { return KindOf(std::string(path)) == HostKind::Folder; }

// CP437 holds the name exactly, and DOS reads no separator, wildcard or
// control character in it.
bool ReachesDosAsItIs(std::string_view hostName) {
  const std::optional<Text> converted = Utf8ToCp437(hostName, std::nullopt);
  if (!converted || Cp437ToUtf8(*converted) != hostName) return false;
  return std::none_of(converted->begin(), converted->end(), [](char c) {
    return static_cast<unsigned char>(c) < 32 || c == '\\' || c == '?' || c == '*';
  });
}

}  // namespace

Text HostTextToCp437(std::string_view text) { return *Utf8ToCp437(text, kNoCp437Code); }

const HostPathRule::Folder& HostPathRule::FolderAt(const std::string& folder) {
  const auto known = folders_.find(folder);
  if (known != folders_.end()) return known->second;
  Folder read;
  // A folder that cannot be read is kept as an empty one, so it is not tried again and its names
  // are merely converted.
  if (std::optional<std::vector<std::string>> names = ReadFolderNames(folder)) {
    read.entries = ShortNames(std::move(*names));
    // The first entry keeps the key: with "README" before "readme", "README" leads back to itself,
    // while "readme" finds its neighbour and needs its alias.
    for (const FolderEntry& entry : read.entries)
      read.firstByUpper.try_emplace(UpperCaseAz(entry.hostName), entry.hostName);
  }
  return folders_.emplace(folder, std::move(read)).first->second;
}

Text HostPathRule::Component(const std::string& folder, std::string_view hostName) {
  if (hostName == "." || hostName == ".." || hostName.empty()) return Text(hostName);
  const Folder& entries = FolderAt(folder.empty() ? "." : folder);
  const auto found = entries.firstByUpper.find(UpperCaseAz(hostName));
  // Upper-cased, as the prompt makes every entry, the name must still find
  // this very file and not a neighbour that differs only in case.
  const bool leadsBack = found == entries.firstByUpper.end() || found->second == hostName;
  if (!leadsBack || !ReachesDosAsItIs(hostName)) {
    // The binary search relies on the entries being in host-name order. A name not listed, such as
    // a new file or a pattern, falls through to plain conversion.
    const auto entry = std::lower_bound(
        entries.entries.begin(), entries.entries.end(), hostName,
        [](const FolderEntry& e, std::string_view name) { return e.hostName < name; });
    if (entry != entries.entries.end() && entry->hostName == hostName) return entry->dosName;
  }
  return HostTextToCp437(hostName);
}

Text HostPathRule::Convert(std::string_view hostPath, bool folder) {
  Text dos;
  for (std::size_t start = 0;;) {
    const std::size_t slash = hostPath.find('/', start);
    // The folder handed on is all that precedes the name: "a/b" asks for "a" in "", then for "b"
    // in "a/". A leading "/" gives an empty name first, and so a leading "\".
    dos += Component(std::string(hostPath.substr(0, start)), hostPath.substr(start, slash - start));
    if (slash == std::string_view::npos) break;
    dos += '\\';
    start = slash + 1;
  }
  if (folder && !dos.ends_with('\\')) dos += '\\';
  return dos;
}

std::optional<Text> HostPathRule::DosForm(std::string_view arg) {
  // An existing file with an editor command behind it: "notes.txt/vi".
  for (std::size_t slash = arg.find('/', 1); slash != std::string_view::npos;
       slash = arg.find('/', slash + 1)) {
    // This comes before the whole argument is tried, since a "/" behind a file that is no folder
    // cannot go on as a path.
    const std::string_view before = arg.substr(0, slash);
    if (Exists(before) && !IsFolder(before))
      return Convert(before, false) + HostTextToCp437(arg.substr(slash));
  }
  if (!arg.empty() && Exists(arg)) return Convert(arg, IsFolder(arg));
  const std::size_t last = arg.rfind('/');
  if (last != std::string_view::npos && last > 0 && IsFolder(arg.substr(0, last)))
    return Convert(arg, false);
  return std::nullopt;
}

Text DosFileArgument(std::string_view arg) {
  HostPathRule rule;
  return rule.DosForm(arg).value_or(HostTextToCp437(arg));
}

}  // namespace paglet
