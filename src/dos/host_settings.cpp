/*
 * Fills the settings from environment variables. The first overload wraps the process environment
 * in a lookup and hands it to the second, which does the work with whatever lookup it is given.
 * Choices given by name go through the two functions at the end, which fall back to Auto.
 */
#include "dos/host_settings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "dos/host_process.h"

namespace paglet {

HostSettings HostSettingsFromEnvironment(const std::string& installedDataDir) {
  return HostSettingsFromEnvironment(installedDataDir,
                                     [](const std::string& name) -> std::optional<std::string> {
                                       const char* value = std::getenv(name.c_str());
                                       // Unset stays apart from empty here, because the choice of
                                       // a default printer depends on it.
                                       if (value == nullptr) return std::nullopt;
                                       return std::string(value);
                                     });
}

HostSettings HostSettingsFromEnvironment(const std::string& installedDataDir,
                                         const EnvironmentLookup& lookup) {
  // For the other settings, unset and empty are the same.
  const auto text = [&](const std::string& name) { return lookup(name).value_or(std::string{}); };
  HostSettings host;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    // PAGLET_DRIVE_A fills index 0 and PAGLET_DRIVE_C index 2; a drive without a variable keeps
    // its initial value.
    const std::string folder = text(std::string("PAGLET_DRIVE_") + letter);
    if (!folder.empty()) host.drives[letter - 'A'] = folder;
  }
  // Coming after the loop, the root is only a fallback for a C: that was not set.
  if (!host.drives['C' - 'A']) host.drives['C' - 'A'] = "/";

  host.lpt1 = text("PAGLET_LPT1");
  host.lpt2 = text("PAGLET_LPT2");
  host.com1 = text("PAGLET_COM1");
  host.com2 = text("PAGLET_COM2");
  // Set but empty means no printer, as it says.
  if (!lookup("PAGLET_LPT1") && !FindHostProgram("lp", text("PATH")).empty()) host.lpt1 = "|lp";

  host.comspec = text("COMSPEC");
  host.shell = text("SHELL");
  host.dataDir = text("PAGLET_DATA_DIR");
  if (host.dataDir.empty()) host.dataDir = installedDataDir;
  host.speech = text("PAGLET_SPEECH");
  host.punctuation = text("PAGLET_PUNCTUATION");
  host.editor = text("VISUAL");
  if (host.editor.empty()) host.editor = text("EDITOR");
  host.encoding = EncodingChoiceNamed(text("PAGLET_ENCODING"));
  host.formatting = FormattingChoiceNamed(text("PAGLET_FORMATTING"));
  // Any value that is not empty counts, even "0".
  host.noColor = !text("NO_COLOR").empty();
  if (const std::string temp = text("TMPDIR"); !temp.empty()) host.tempDir = temp;
  return host;
}

namespace {

std::string LowerCase(std::string_view name) {
  std::string lower(name);
  // The parameter is unsigned char because std::tolower is undefined for negative values, which a
  // plain char above 127 may have.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

}  // namespace

EncodingChoice EncodingChoiceNamed(std::string_view name) {
  const std::string lower = LowerCase(name);
  if (lower == "cp437") return EncodingChoice::Cp437;
  if (lower == "utf-8" || lower == "utf8") return EncodingChoice::Utf8;
  // An empty, unset or unknown name ends here; "UTF-8" has matched above in lower case.
  return EncodingChoice::Auto;
}

FormattingChoice FormattingChoiceNamed(std::string_view name) {
  const std::string lower = LowerCase(name);
  if (lower == "on") return FormattingChoice::On;
  if (lower == "off") return FormattingChoice::Off;
  return FormattingChoice::Auto;
}

}  // namespace paglet
