/*
 * Lists host folders, joins paths and tells what a path names; failure shows in the return value.
 */
#include "dos/host_folder.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>
#include <string_view>

namespace paglet {

std::optional<std::vector<std::string>> ReadFolderNames(const std::string& folder) {
  // The pointer closes the folder on every way out, and runs no closedir when opendir gave null.
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
  if (!dir) return std::nullopt;
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  return names;
}

std::string JoinHostPath(const std::string& folder, const std::string& name) {
  // An empty folder adds no "/", which would turn a relative name into one under the root.
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + '/' + name;
}

HostKind KindOf(const std::string& path) {
  struct stat info {};
  // Every stat failure counts as Missing, a dangling link included.
  if (stat(path.c_str(), &info) != 0) return HostKind::Missing;
  if (S_ISREG(info.st_mode)) return HostKind::File;
  if (S_ISDIR(info.st_mode)) return HostKind::Folder;
  return HostKind::Other;
}

}  // namespace paglet
