// Directory search (DOS functions 4Eh and 4Fh) runs over host folders.

#include <algorithm>

#include "dos/dos.h"
#include "dos/dos_names.h"
#include "dos/host_folder.h"
#include "dos/short_names.h"
#include "dos/wildcard.h"

namespace paglet {
namespace {

// The record is 30 + 13 = 43 bytes long, the size a FindBuffer starts with.
constexpr std::size_t kAttributeOffset = 21;
constexpr std::size_t kNameOffset = 30;
constexpr std::size_t kNameBytes = 13;
constexpr char kArchiveAttribute = 0x20;

// At most 12 bytes of the name are copied into the 13-byte field, so a zero byte always ends it.
// README.TXT fills bytes 30 to 39 and leaves 40 to 42 zero.
void WriteFound(FindBuffer& area, std::string_view name) {
  area.record.resize(kNameOffset + kNameBytes, ' ');
  std::fill(area.record.begin() + kAttributeOffset, area.record.begin() + kNameOffset, '\0');
  area.record[kAttributeOffset] = kArchiveAttribute;
  std::fill(area.record.begin() + kNameOffset, area.record.end(), '\0');
  std::copy_n(name.begin(), std::min(name.size(), kNameBytes - 1),
              area.record.begin() + kNameOffset);
}

// Both search calls end here. The index moves on only after a hit, so calls past the end keep
// returning false.
bool DeliverNext(FindBuffer& area) {
  if (area.next >= area.matches.size()) {
    // No stale name is left for a caller that reads it anyway.
    WriteFound(area, {});
    return false;
  }
  WriteFound(area, area.matches[area.next++]);
  return true;
}

}  // namespace

Text FoundName(const FindBuffer& buffer) {
  // A record too short to hold a name gives an empty text instead of reading past its end.
  if (buffer.record.size() <= kNameOffset) return {};
  const std::string_view name = std::string_view(buffer.record).substr(kNameOffset);
  return Text(name.substr(0, name.find('\0')));
}

// The whole folder is read and matched now, and FindNextFile only walks the stored list. Files
// created or deleted between the calls therefore do not disturb a running search.
bool Dos::FindFirstFile(std::string_view pattern) {
  FindBuffer& area = *transferArea_;
  area.matches.clear();
  area.next = 0;

  const std::size_t folderLength = FolderPartLength(pattern);
  const std::string_view namePattern = pattern.substr(folderLength);
  const std::string_view folderPart = pattern.substr(0, folderLength);
  // A bare "*.TXT" has no folder part and is looked up in ".", while "C:*.TXT" passes "C:" on.
  const HostName folder = Resolve(folderPart.empty() ? std::string_view(".") : folderPart);
  // The old matches are already cleared, so this reports no file and blanks the previous name.
  if (namePattern.empty() || folder.failure || !folder.exists) return DeliverNext(area);

  std::optional<std::vector<std::string>> names = ReadFolderNames(folder.path);
  if (!names) return DeliverNext(area);
  for (const FolderEntry& entry : ShortNames(std::move(*names))) {
    // Dot files are the host's hidden files.
    if (entry.hostName.front() == '.' || !MatchesWildcard(namePattern, entry.dosName)) continue;
    if (KindOf(JoinHostPath(folder.path, entry.hostName)) != HostKind::File) continue;
    area.matches.push_back(entry.dosName);
  }
  std::sort(area.matches.begin(), area.matches.end());
  return DeliverNext(area);
}

bool Dos::FindNextFile() { return DeliverNext(*transferArea_); }

}  // namespace paglet
