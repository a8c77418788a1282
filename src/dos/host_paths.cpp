#include "dos/host_paths.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>
#include <system_error>

#include "dos/host_folder.h"
#include "dos/short_names.h"
#include "pc/cp437.h"

namespace paglet {
namespace {

// It stands where CP437 lacks a character. It is not "?", which DOS would
// read as a wildcard that matches some other file.
constexpr char kNoCp437Code = '_';

// True when CP437 holds the name exactly, and DOS reads no separator,
// wildcard or control character in it.
bool ReachesDosAsItIs(std::string_view hostName) {
  const std::optional<Text> converted = Utf8ToCp437(hostName, std::nullopt);
  if (!converted || Cp437ToUtf8(*converted) != hostName) return false;
  return std::none_of(converted->begin(), converted->end(), [](char c) {
    return static_cast<unsigned char>(c) < 32 || c == '\\' || c == '?' || c == '*';
  });
}

bool Exists(std::string_view path) { return KindOf(std::string(path)) != HostKind::Missing; }

bool IsFolder(std::string_view path) { return KindOf(std::string(path)) == HostKind::Folder; }

bool IsOrdinaryFile(const std::string& hostPath) {
  struct stat info {};
  return stat(hostPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

namespace fs = std::filesystem;

// Returns how many folders below "/" a host path starts: 0 for an absolute
// one, the depth of the current folder for any other.
std::size_t StartDepth(std::string_view hostPath) {
  if (hostPath.starts_with('/')) return 0;
  std::error_code ec;
  const fs::path cwd = fs::current_path(ec);
  if (ec) return 0;
  const fs::path below = cwd.relative_path();
  return static_cast<std::size_t>(std::distance(below.begin(), below.end()));
}

// A ".." behind a link climbs from where the link leads on the host, but
// from the link's own folder in DOS: where the two part, the path is written
// as what the host finds.
std::string WithHostClimbs(std::string_view hostPath) {
  const fs::path path(hostPath);
  const bool climbs =
      std::any_of(path.begin(), path.end(), [](const fs::path& p) { return p == ".."; });
  if (!climbs) return std::string(hostPath);
  std::error_code ec;
  const fs::path lexical = fs::absolute(path, ec).lexically_normal();
  if (!ec && fs::equivalent(lexical, path, ec)) return std::string(hostPath);
  const fs::path physical = fs::weakly_canonical(path, ec);
  return ec ? std::string(hostPath) : physical.string();
}

}  // namespace

Text DosText(std::string_view hostText) { return *Utf8ToCp437(hostText, kNoCp437Code); }

Text DosPath(std::string_view hostPath, bool folder) {
  HostPathRule rule;
  return rule.Convert(hostPath, folder);
}

const HostPathRule::Folder& HostPathRule::FolderAt(const std::string& folder) {
  const auto known = folders_.find(folder);
  if (known != folders_.end()) return known->second;
  Folder read;
  if (std::optional<std::vector<std::string>> names = ReadFolderNames(folder)) {
    read.entries = ShortNames(std::move(*names));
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
    const auto entry = std::lower_bound(
        entries.entries.begin(), entries.entries.end(), hostName,
        [](const FolderEntry& e, std::string_view name) { return e.hostName < name; });
    if (entry != entries.entries.end() && entry->hostName == hostName) return entry->dosName;
  }
  return DosText(hostName);
}

Text HostPathRule::Convert(std::string_view givenPath, bool folder) {
  const std::string climbed = WithHostClimbs(givenPath);
  const std::string_view hostPath = climbed;
  Text dos;
  std::size_t depth = StartDepth(hostPath);
  for (std::size_t start = 0;;) {
    const std::size_t slash = hostPath.find('/', start);
    const std::string_view name = hostPath.substr(start, slash - start);
    // On the host the parent of "/" is "/" itself; DOS has no folder above
    // the root to climb to, so such a ".." is left out.
    const bool aboveRoot = name == ".." && depth == 0;
    if (!aboveRoot) dos += Component(std::string(hostPath.substr(0, start)), name);
    if (name == "..") {
      depth -= depth > 0 ? 1 : 0;
    } else if (!name.empty() && name != ".") {
      ++depth;
    }
    if (slash == std::string_view::npos) break;
    if (!aboveRoot) dos += '\\';
    start = slash + 1;
  }
  if (folder && !dos.ends_with('\\')) dos += '\\';
  return dos;
}

std::optional<Text> HostPathRule::DosForm(std::string_view arg) {
  // An existing file with an editor command behind it: "notes.txt/vi".
  for (std::size_t slash = arg.find('/', 1); slash != std::string_view::npos;
       slash = arg.find('/', slash + 1)) {
    const std::string_view before = arg.substr(0, slash);
    if (Exists(before) && !IsFolder(before))
      return Convert(before, false) + DosText(arg.substr(slash));
  }
  if (!arg.empty() && Exists(arg)) return Convert(arg, IsFolder(arg));
  const std::size_t last = arg.rfind('/');
  if (last != std::string_view::npos && last > 0 && IsFolder(arg.substr(0, last)))
    return Convert(arg, false);
  return std::nullopt;
}

Text DosFileArgument(std::string_view arg) {
  HostPathRule rule;
  return rule.DosForm(arg).value_or(DosText(arg));
}

Text DataFileName(const Dos& dos, std::string_view name) {
  const Text bare(name);
  const HostName here = dos.Resolve(bare);
  if (!here.failure && here.exists && IsOrdinaryFile(here.path)) return bare;
  const std::string& folder = dos.settings().dataDir;
  if (folder.empty()) return bare;
  const std::string installed = folder + "/" + Cp437ToUtf8(name);
  if (!IsOrdinaryFile(installed)) return bare;
  return DosPath(installed, false);
}

}  // namespace paglet
