// DOS names over a generated folder that is drive C: and the current
// directory: a name never leads outside its drive, every name a directory
// search shows matches its pattern and leads back to its own file, and the
// short names of any set of host names are valid and distinct.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "check.h"
#include "dos/dos.h"
#include "dos/dos_names.h"
#include "dos/host_folder.h"
#include "dos/short_names.h"
#include "dos/wildcard.h"
#include "generated_folder.h"
#include "pc/cp437.h"

namespace {

using namespace paglet;
using fuzz::Require;

// More than any one generated folder holds, so only a search that fails to end reaches it.
constexpr std::size_t kMostMatches = 64;

// There is at least one field, even for empty input, so the first can be read without asking.
// Empty fields are kept: "a", zero, zero, "b" gives "a", "" and "b". The views point into the
// caller's bytes.
std::vector<std::string_view> Fields(std::string_view bytes) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t zero = bytes.find('\0');
    fields.push_back(bytes.substr(0, zero));
    if (zero == std::string_view::npos) return fields;
    bytes.remove_prefix(zero + 1);
  }
}

// A bare prefix test would take "/tmp/ab" for a path inside "/tmp/a", so a slash must follow the
// root. A path that begins with the root but differs from it is longer, which keeps the index in
// range.
bool Inside(const std::string& root, const std::string& path) {
  return path == root || (path.starts_with(root) && path[root.size()] == '/');
}

std::string ParentOf(const std::string& path) { return path.substr(0, path.rfind('/')); }
std::string BaseOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

void CheckResolve(const Dos& dos, const std::string& root, std::string_view name) {
  const HostName host = dos.Resolve(name);
  if (host.failure) return;
  Require(Inside(root, host.path), "a name never leads outside its drive");
  if (host.exists) Require(KindOf(host.path) != HostKind::Missing, "what exists is there");
}

void CheckSearch(Dos& dos, const std::string& root, std::string_view pattern) {
  FindBuffer area;
  dos.SetTransferArea(area);
  const std::string_view folderPart = pattern.substr(0, FolderPartLength(pattern));
  const std::string_view namePattern = pattern.substr(folderPart.size());
  std::size_t seen = 0;
  for (bool found = dos.FindFirstFile(pattern); found && seen < kMostMatches;
       found = dos.FindNextFile(), ++seen) {
    const Text name = FoundName(area);
    Require(!name.empty(), "a match has a name");
    Require(MatchesWildcard(namePattern, name), "a match matches its pattern");
    // The search gives a bare name, so the pattern's folder part goes back in front before it is
    // resolved.
    const HostName host = dos.Resolve(Text(folderPart) + name);
    Require(!host.failure && host.exists, "a match can be opened by its name");
    Require(Inside(root, host.path), "a match lies on its drive");
    Require(KindOf(host.path) == HostKind::File, "a match is an ordinary file");
    // Names that differ only in case, such as README.TXT and readme.txt, could lead to each
    // other's file. Asking for the short name of the file actually reached catches such a mix-up.
    const std::optional<Text> shown = ShortNameIn(ParentOf(host.path), BaseOf(host.path));
    Require(shown && EqualIgnoringAzCase(*shown, name), "a match leads back to its own file");
  }
}

void CheckShortNames(const std::vector<std::string_view>& hostNames) {
  std::vector<std::string> names;
  std::set<std::string> distinct;
  for (const std::string_view n : hostNames) {
    // A folder cannot hold an empty name or one name twice, so these are dropped and the rest keep
    // their input order.
    if (!n.empty() && distinct.insert(std::string(n)).second) names.emplace_back(n);
  }
  std::set<Text> shown;
  for (const FolderEntry& entry : ShortNames(names)) {
    Require(IsValidShortName(entry.dosName), "a short name is a valid 8.3 name");
    // Put in upper case first, so names that differ only in case count as one and the second
    // insert fails.
    Require(shown.insert(UpperCaseAz(entry.dosName)).second, "no two entries show one name");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::GeneratedFolder();
  return 0;
}

// The input: a DOS name, a zero byte, a search pattern, then host names
// separated by zero bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& root = fuzz::GeneratedFolder();
  HostSettings settings;
  settings.drives[kDriveC] = root;
  // This drive's folder lies within drive C's, so one root serves the Inside checks for both.
  settings.drives[3] = root + "/sub";
  Dos dos(settings);
  const std::vector<std::string_view> fields =
      Fields(std::string_view(reinterpret_cast<const char*>(data), size));
  CheckResolve(dos, root, fields[0]);
  if (fields.size() > 1) CheckSearch(dos, root, fields[1]);
  if (fields.size() > 2) CheckShortNames({fields.begin() + 2, fields.end()});
  return 0;
}
