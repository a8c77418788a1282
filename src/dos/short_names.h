#pragma once
// The DOS name of every entry of a host folder. A host name that is a valid
// 8.3 name shows upper-cased; any other (or a second one that would show the
// same) gets a deterministic alias: the first six valid characters, "~N" and
// the first three valid characters after its last dot, N counted in
// host-name order among the names that share a basis (and the basis cut
// shorter once N has more digits). So every host file has a name DOS can
// show, type and open.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/text.h"

namespace paglet {

struct FolderEntry {
  std::string hostName;  // It holds the host's bytes, normally UTF-8.
  Text dosName;
};

// Returns the entries in host-name (byte) order.
std::vector<FolderEntry> ShortNames(std::vector<std::string> hostNames);

// The DOS name of the entry `hostName` of the host folder `folder`, as a
// directory search there shows it; nullopt when the folder cannot be read or
// holds no such entry.
std::optional<Text> ShortNameIn(const std::string& folder, std::string_view hostName);

}  // namespace paglet
