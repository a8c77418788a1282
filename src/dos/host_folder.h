#pragma once
// These read the host's folders and names.

#include <optional>
#include <string>
#include <vector>

namespace paglet {

// Returns the names in a host folder, "." and ".." left out, in no set
// order, or nullopt when the folder cannot be read.
std::optional<std::vector<std::string>> ReadFolderNames(const std::string& folder);

std::string JoinHostPath(const std::string& folder, const std::string& name);

enum class HostKind { Missing, File, Folder, Other };
// Returns what a path names, following links.
HostKind KindOf(const std::string& path);

}  // namespace paglet
