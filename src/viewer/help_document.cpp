#include "viewer/help_document.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "pc/cp437.h"

namespace paglet {
namespace {

constexpr std::string_view kHelpDocument = "paglet.doc";

// DOS finds the name whatever its case, so the test does too.
bool CurrentFolderHolds(std::string_view name) {
  namespace fs = std::filesystem;
  std::error_code error;
  for (fs::directory_iterator it(".", error); !error && it != fs::directory_iterator();
       it.increment(error)) {
    if (EqualIgnoringAzCase(it->path().filename().string(), name) && it->is_regular_file(error)) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::string HelpDocumentName(const HostSettings& host) {
  const std::string bare(kHelpDocument);
  if (CurrentFolderHolds(kHelpDocument) || host.dataDir.empty()) return bare;
  std::error_code error;
  // Without an installed copy the bare name fails as a missing file, which
  // the error trap reports as the missing help document; a missing data
  // folder would fail as a missing path instead.
  const std::filesystem::path installed = std::filesystem::path(host.dataDir) / bare;
  if (!std::filesystem::is_regular_file(installed, error)) return bare;
  // The data folder is a host path; the file services take DOS text.
  const std::string folder = Utf8ToCp437(host.dataDir).value_or(host.dataDir);
  return folder + "/" + bare;
}

}  // namespace paglet
