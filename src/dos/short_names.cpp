#include "dos/short_names.h"

#include <algorithm>
#include <map>
#include <set>

#include "dos/dos_names.h"
#include "dos/host_folder.h"
#include "pc/cp437.h"

namespace paglet {
namespace {

// Returns the first `count` characters of `source` that an 8.3 name may
// hold, upper-cased (a-z).
Text ValidChars(std::string_view source, std::size_t count) {
  Text out;
  for (const char c : source) {
    if (out.size() == count) break;
    if (IsShortNameChar(c)) out += c;
  }
  return UpperCaseAz(out);
}

struct AliasParts {
  Text basis;
  Text extension;
};

AliasParts AliasPartsOf(const std::string& hostName) {
  // Characters with no CP437 code, and bytes that are not UTF-8, become "?",
  // which no short name holds, so they drop out.
  const Text name = *Utf8ToCp437(hostName, '?');
  const std::size_t dot = name.rfind('.');
  if (dot == Text::npos || dot == 0) return {ValidChars(name, 6), {}};
  return {ValidChars(std::string_view(name).substr(0, dot), 6),
          ValidChars(std::string_view(name).substr(dot + 1), 3)};
}

}  // namespace

std::vector<FolderEntry> ShortNames(std::vector<std::string> hostNames) {
  std::sort(hostNames.begin(), hostNames.end());
  std::vector<FolderEntry> entries;
  entries.reserve(hostNames.size());
  std::set<Text> taken;
  std::vector<std::size_t> needAlias;

  for (std::string& hostName : hostNames) {
    const std::optional<Text> converted = Utf8ToCp437(hostName, std::nullopt);
    Text dosName;
    if (converted && IsValidShortName(*converted)) {
      dosName = UpperCaseAz(*converted);
      // The first in host-name order keeps a name that two would show.
      if (!taken.insert(dosName).second) dosName.clear();
    }
    if (dosName.empty()) needAlias.push_back(entries.size());
    entries.push_back({std::move(hostName), std::move(dosName)});
  }

  std::map<Text, int> counters;
  for (const std::size_t index : needAlias) {
    const AliasParts parts = AliasPartsOf(entries[index].hostName);
    int& counter = counters[parts.basis + '.' + parts.extension];
    Text alias;
    do {
      const Text tail = "~" + std::to_string(++counter);
      alias = parts.basis.substr(0, 8 - std::min<std::size_t>(tail.size(), 8)) + tail;
      if (!parts.extension.empty()) alias += '.' + parts.extension;
    } while (!taken.insert(alias).second);
    entries[index].dosName = std::move(alias);
  }
  return entries;
}

std::optional<Text> ShortNameIn(const std::string& folder, std::string_view hostName) {
  std::optional<std::vector<std::string>> names = ReadFolderNames(folder);
  if (!names) return std::nullopt;
  for (FolderEntry& entry : ShortNames(std::move(*names))) {
    if (entry.hostName == hostName) return std::move(entry.dosName);
  }
  return std::nullopt;
}

}  // namespace paglet
