#include "dos/host_paths.h"

#include <sys/stat.h>

#include <algorithm>
#include <optional>

#include "dos/short_names.h"
#include "pc/cp437.h"

namespace paglet {
namespace {

// Where CP437 lacks a character. Not "?", which DOS would read as a wildcard
// that matches some other file.
constexpr char kNoCp437Code = '_';

// CP437 holds the name exactly, and DOS reads no separator, wildcard or
// control character in it.
bool ReachesDosAsItIs(std::string_view hostName) {
  const std::optional<Text> converted = Utf8ToCp437(hostName, std::nullopt);
  if (!converted || Cp437ToUtf8(*converted) != hostName) return false;
  return std::none_of(converted->begin(), converted->end(), [](char c) {
    return static_cast<unsigned char>(c) < 32 || c == '\\' || c == '?' || c == '*';
  });
}

// One name of a host path, with the folder it is looked up in ("" for the
// current one).
Text DosComponent(std::string_view folder, std::string_view hostName) {
  if (!ReachesDosAsItIs(hostName)) {
    if (std::optional<Text> alias =
            ShortNameIn(folder.empty() ? "." : std::string(folder), hostName))
      return *alias;
  }
  return DosText(hostName);
}

bool IsOrdinaryFile(const std::string& hostPath) {
  struct stat info {};
  return stat(hostPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

Text DosText(std::string_view hostText) { return *Utf8ToCp437(hostText, kNoCp437Code); }

Text DosPath(std::string_view hostPath, bool folder) {
  Text dos;
  for (std::size_t start = 0;;) {
    const std::size_t slash = hostPath.find('/', start);
    dos += DosComponent(hostPath.substr(0, start), hostPath.substr(start, slash - start));
    if (slash == std::string_view::npos) break;
    dos += '\\';
    start = slash + 1;
  }
  if (folder && !dos.ends_with('\\')) dos += '\\';
  return dos;
}

Text DataFileName(const Dos& dos, std::string_view name) {
  const Text bare(name);
  const HostName here = dos.Resolve(bare);
  if (here.failure == 0 && here.exists && IsOrdinaryFile(here.path)) return bare;
  const std::string& folder = dos.settings().dataDir;
  if (folder.empty()) return bare;
  const std::string installed = folder + "/" + Cp437ToUtf8(name);
  if (!IsOrdinaryFile(installed)) return bare;
  return DosPath(installed, false);
}

}  // namespace paglet
