// The launcher's arguments, run in a generated folder: whatever they hold,
// an argument that names an existing host file or folder becomes a DOS name
// that leads back to that same file or folder.

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check.h"
#include "dos/dos.h"
#include "dos/dos_names.h"
#include "dos/host_paths.h"
#include "generated_folder.h"
#include "launcher/command_tail.h"
#include "launcher/launch_plan.h"

namespace {

using namespace paglet;
using fuzz::Require;

constexpr std::size_t kMostArguments = 8;

// The host file's identity, or nullopt when the path names nothing.
std::optional<std::pair<dev_t, ino_t>> Identity(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return std::nullopt;
  return std::pair{info.st_dev, info.st_ino};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::GeneratedFolder();
  return 0;
}

// The input: arguments separated by zero bytes, as the host passes them.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> args;
  while (args.size() < kMostArguments) {
    const std::size_t zero = bytes.find('\0');
    args.push_back(bytes.substr(0, zero));
    if (zero == std::string_view::npos) break;
    bytes.remove_prefix(zero + 1);
  }
  const LaunchRequest request = ReadArguments(args);
  // Whatever the arguments, planning what to view must not fail.
  if (request.kind == LaunchRequest::Kind::Run) PlanLaunch(request, true);

  const std::string_view file = args.front();
  if (file.empty() || file.starts_with('-')) return 0;
  const Text dosName = DosFileArgument(file);
  // A "/" in the DOS form starts an editor command; the name is checked
  // only where none was split off.
  if (dosName.find('/') != Text::npos) return 0;
  const auto host = Identity(std::string(file));
  if (!host) return 0;
  HostSettings settings;
  settings.drives[kDriveC] = "/";
  const HostName resolved = Dos(settings).Resolve(dosName);
  Require(!resolved.failure && resolved.exists, "an existing file keeps a DOS name");
  Require(Identity(resolved.path) == host, "the DOS name leads back to the same file");
  return 0;
}
