/*
 * Turns DOS names into host paths and back, and keeps the device targets and the inputs held for
 * the run. Resolve is the centre: it splits a name, picks the drive's root folder, starts from the
 * current directory where that applies, and matches one component after another against the host.
 * GetCurrentDir goes the other way, from the host's working directory to a DOS path. Both ask the
 * host for the working directory on each call, so nothing here has to be updated when it changes.
 * SameFile and IsPipeOrStandardInput build on Resolve and then ask the host about the path it
 * found.
 */
#include "dos/dos.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "dos/dos_names.h"
#include "dos/host_errors.h"
#include "dos/host_folder.h"
#include "dos/short_names.h"
#include "pc/cp437.h"
#include "pc/failure.h"

namespace paglet {
namespace {

constexpr std::size_t kHostNameMax = NAME_MAX;
constexpr std::size_t kHostPathMax = PATH_MAX;

struct DeviceName {
  std::string_view name;
  Device device = Device::Lpt1;
};

constexpr DeviceName kDeviceNames[] = {
    {"LPT1:", Device::Lpt1},
    {"LPT2:", Device::Lpt2},
    {"COM1:", Device::Com1},
    {"COM2:", Device::Com2},
};

// With neither field set, the component was not found, which Resolve accepts for the last
// component of a new file's name.
struct Matched {
  std::optional<std::string> hostName;
  std::optional<Failure> failure;
};

// Finds one DOS name component in a host folder: exactly, then without
// regard to a-z case (the first in host-name order), then by short alias.
Matched MatchComponent(const std::string& folder, std::string_view component) {
  // The limit counts UTF-8 bytes, not DOS characters: a CP437 box-drawing character takes one byte
  // in the DOS name but three on the host.
  const std::string wanted = Cp437ToUtf8(component);
  if (wanted.size() > kHostNameMax) return {std::nullopt, Failure::BadFileName};
  // The host would read the name only up to a zero byte, and find another.
  if (wanted.find('\0') != std::string::npos) return {};
  struct stat info {};
  // lstat looks at the entry itself, so a symbolic link whose target is gone still counts as a
  // match.
  if (lstat(JoinHostPath(folder, wanted).c_str(), &info) == 0) return {wanted, std::nullopt};
  // Only a missing entry leads to the slower folder scan. A refusal such as EACCES is reported as
  // a failure, so it is not mistaken for a free name.
  if (errno != ENOENT) return {std::nullopt, FailureFromHostError(errno, HostOperation::File)};

  std::optional<std::vector<std::string>> names = ReadFolderNames(folder);
  if (!names) return {};
  const std::vector<FolderEntry> entries = ShortNames(std::move(*names));
  for (const FolderEntry& entry : entries) {
    if (EqualIgnoringAzCase(entry.hostName, wanted)) return {entry.hostName, std::nullopt};
  }
  // Aliases get a loop of their own after all the host names, so a real name later in the folder
  // wins over an earlier entry's alias.
  for (const FolderEntry& entry : entries) {
    if (EqualIgnoringAzCase(entry.dosName, component)) return {entry.hostName, std::nullopt};
  }
  return {};
}

std::string JoinBelow(const std::string& root, const std::vector<std::string>& below) {
  std::string path = root;
  for (const std::string& name : below) path = JoinHostPath(path, name);
  return path;
}

// Returns the host folders under `root` that lead to `path`, or nullopt when
// it does not lie inside.
std::optional<std::vector<std::string>> FoldersBelow(const std::string& root,
                                                     std::string_view path) {
  // A root of "/" becomes an empty prefix, so the path keeps its leading slash and passes the
  // check below.
  std::string_view prefix = root;
  while (!prefix.empty() && prefix.back() == '/') prefix.remove_suffix(1);
  if (path.substr(0, prefix.size()) != prefix) return std::nullopt;
  path.remove_prefix(prefix.size());
  // The match has to end at a component boundary: with the root "/data", the path "/database" is
  // outside.
  if (!path.empty() && path.front() != '/') return std::nullopt;
  std::vector<std::string> below;
  std::size_t start = 0;
  while (start < path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    // Repeated slashes give empty pieces, which are skipped.
    if (end > start) below.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return below;
}

std::optional<std::string> HostCurrentDir() {
  std::string path(kHostPathMax, '\0');
  if (getcwd(path.data(), path.size()) == nullptr) return std::nullopt;
  // getcwd ends its text with a zero byte, and the rest of the buffer is cut off there.
  path.resize(path.find('\0'));
  return path;
}

// Returns how the current directory shows a host folder name: as it is when
// CP437 holds it and DOS reads no "\" or control character in it, else by
// its alias, and failing that with "_" for each character CP437 lacks.
Text DosFormOf(const std::string& parent, const std::string& hostName) {
  const std::optional<Text> converted = Utf8ToCp437(hostName, std::nullopt);
  const bool plain = converted && converted->find('\\') == Text::npos &&
                     std::none_of(converted->begin(), converted->end(),
                                  [](char c) { return static_cast<unsigned char>(c) < 32; });
  if (plain) return *converted;
  if (std::optional<Text> alias = ShortNameIn(parent, hostName)) return *alias;
  return *Utf8ToCp437(hostName, '_');
}

}  // namespace

Dos::Dos(HostSettings settings) : settings_(std::move(settings)) {}

// An unset or empty root for C: falls back to the host's "/". GetCurrentDir dereferences the
// result for C: without a check, so that fallback has to stay.
std::optional<std::string> Dos::DriveRoot(int drive) const {
  if (drive < 0 || drive >= static_cast<int>(settings_.drives.size())) return std::nullopt;
  const std::optional<std::string>& root = settings_.drives[drive];
  if (root && !root->empty()) return root;
  if (drive == kDriveC) return std::string("/");
  return std::nullopt;
}

// With the root "/" and the working directory "/home/docs" the result is "\home\docs\". If the
// directory cannot be read or lies outside the root of C:, the result is "\" and ok stays false.
Text Dos::GetCurrentDir(bool& ok) const {
  ok = false;
  const std::optional<std::string> cwd = HostCurrentDir();
  const std::string root = *DriveRoot(kDriveC);
  if (!cwd) return "\\";
  const std::optional<std::vector<std::string>> below = FoldersBelow(root, *cwd);
  if (!below) return "\\";
  ok = true;
  Text path = "\\";
  std::string parent = root;
  for (const std::string& name : *below) {
    path += DosFormOf(parent, name) + '\\';
    // The parent grows by the host name, not the DOS form, because the next alias is looked up in
    // the real host folder.
    parent = JoinHostPath(parent, name);
  }
  return path;
}

// Both names have to exist. stat follows symbolic links, so a link and its target compare equal,
// while a link with no target gives false.
bool Dos::SameFile(std::string_view a, std::string_view b) const {
  const HostName first = Resolve(a);
  const HostName second = Resolve(b);
  if (!first.exists || !second.exists) return false;
  struct stat one {};
  struct stat other {};
  if (stat(first.path.c_str(), &one) != 0 || stat(second.path.c_str(), &other) != 0) return false;
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

bool Dos::IsPipeOrStandardInput(std::string_view name) const {
  // Kept names are tried first, since a name such as STDIN need not exist on the host.
  if (KeptNamed(name)) return true;
  const HostName host = Resolve(name);
  struct stat info {};
  return host.exists && stat(host.path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

// There are three outcomes: failure is set and the path is empty; exists is true and the path
// leads to the entry; or neither holds and the path says where a new file would go. Callers have
// to check failure before they use the path.
HostName Dos::Resolve(std::string_view dosName) const {
  HostName result;
  if (dosName.empty() || dosName.size() > kHostPathMax) {
    result.failure = Failure::BadFileName;
    return result;
  }
  const DosNameParts parts = SplitDosName(dosName);
  // "SUB\" names the folder, never a new file called SUB.
  if (!parts.components.empty() && !IsSeparator(dosName.back()))
    result.lastComponent = parts.components.back();
  result.drive = parts.drive.value_or(kDriveC);
  const std::optional<std::string> root = DriveRoot(result.drive);
  if (!root || KindOf(*root) != HostKind::Folder) {
    result.failure = Failure::PathNotFound;
    return result;
  }
  std::vector<std::string> below;
  if (!parts.absolute && result.drive == kDriveC) {
    // Other drives keep no current directory of their own: a relative name
    // starts at their root.
    if (const std::optional<std::string> cwd = HostCurrentDir()) {
      // A working directory outside the drive's root cannot be expressed on that drive, so the
      // name starts at the root instead.
      below = FoldersBelow(*root, *cwd).value_or(std::vector<std::string>{});
    }
  }

  for (std::size_t i = 0; i < parts.components.size(); ++i) {
    const Text& component = parts.components[i];
    const bool last = i + 1 == parts.components.size();
    if (component == ".") continue;
    if (component == "..") {
      // Going up from the drive's root is an error, so ".." components cannot lead above it.
      if (below.empty()) {
        result.failure = Failure::PathNotFound;
        return result;
      }
      // The step up drops the last matched name and does not ask the host, so after a symbolic
      // link it returns to the folder that holds the link.
      below.pop_back();
      continue;
    }
    const std::string folder = JoinBelow(*root, below);
    const Matched matched = MatchComponent(folder, component);
    if (matched.failure) {
      result.failure = matched.failure;
      return result;
    }
    if (!matched.hostName) {
      // Only the last component may be missing. With no NEW folder, "NEW\A.TXT" fails, and so does
      // "NEW\.", where NEW is not last either.
      if (!last) {
        result.failure = Failure::PathNotFound;
        return result;
      }
      // The new name keeps the case it was given in, but its folder is already spelled the host's
      // way.
      result.path = JoinHostPath(folder, Cp437ToUtf8(component));
      return result;
    }
    below.push_back(*matched.hostName);
    // A file or other non-folder in the middle of a path stops the walk before anything is looked
    // up below it.
    if (!last && KindOf(JoinBelow(*root, below)) != HostKind::Folder) {
      result.failure = Failure::PathNotFound;
      return result;
    }
  }
  // Names without ordinary components, such as "\" or "C:", also end here and give the starting
  // folder itself.
  result.path = JoinBelow(*root, below);
  result.exists = true;
  return result;
}

// The colon is part of the compared name, so "lpt1:" is a device and "LPT1" is not.
std::optional<Device> Dos::DeviceNamed(std::string_view name) {
  for (const DeviceName& known : kDeviceNames) {
    if (EqualIgnoringAzCase(known.name, name)) return known.device;
  }
  return std::nullopt;
}

// The reference points into settings_ and is valid only as long as this Dos object.
const std::string& Dos::DeviceTarget(Device device) const {
  switch (device) {
    case Device::Lpt1: return settings_.lpt1;
    case Device::Lpt2: return settings_.lpt2;
    case Device::Com1: return settings_.com1;
    case Device::Com2: return settings_.com2;
  }
  return settings_.lpt1;
}

// Both the name and the source have to agree for a replacement. The same source under a second
// name gets an entry of its own, and an input without a source is always appended.
void Dos::Keep(std::shared_ptr<KeptInput> input, Text name) {
  // A file kept again (a compressed file that changed) replaces its old text.
  for (Kept& kept : kept_) {
    if (kept.name == name && input->source() && kept.input->source() == input->source()) {
      kept.input = std::move(input);
      return;
    }
  }
  kept_.push_back({std::move(name), std::move(input)});
}

std::shared_ptr<KeptInput> Dos::KeptNamed(std::string_view name) const {
  for (const Kept& kept : kept_) {
    // Inputs kept without a name are skipped, so an empty name finds nothing here. They can still
    // be found by source through KeptFrom.
    if (!kept.name.empty() && EqualIgnoringAzCase(kept.name, name)) return kept.input;
  }
  return nullptr;
}

bool Dos::KeptInputFailed() const {
  for (const Kept& kept : kept_) {
    if (kept.input->failed()) return true;
  }
  return false;
}

std::shared_ptr<KeptInput> Dos::KeptFrom(const HostIdentity& source) const {
  for (const Kept& kept : kept_) {
    if (kept.input->source() == source) return kept.input;
  }
  return nullptr;
}

}  // namespace paglet
