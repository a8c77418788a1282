#pragma once
// What the host puts behind the emulated DOS: drive folders, printer
// targets, the command processor. Read from the environment once at start;
// tests build their own.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace paglet {

// How the viewed file's text is read: found from the file itself, or forced.
enum class EncodingChoice { Auto, Cp437, Utf8 };
// The choice says when overstrike and escape sequences in the viewed text
// are read as formatting: for text from another program, or always, or
// never.
enum class FormattingChoice { Auto, On, Off };

struct HostSettings {
  // Host folders behind drive letters A..Z; C: is "/" unless set otherwise.
  std::array<std::optional<std::string>, 26> drives{};
  // Targets of LPT1:, LPT2:, COM1:, COM2:: a path appended to, or
  // "|command" piped to. An empty one leaves the device unavailable.
  std::string lpt1, lpt2, com1, com2;
  // A printer that takes no data this long has timed out (failure 24).
  double deviceTimeout_s = 30;
  std::string comspec, shell;
  std::string dataDir;  // Here paglet.doc is looked for after the current folder.
  std::string speech;   // It is "speechd", or the command that hears the spoken stream.
  // The editor of E when none is named: VISUAL, else EDITOR (host text).
  std::string editor;
  std::string tempDir = "/tmp";  // Input is kept here as it arrives.
  EncodingChoice encoding = EncodingChoice::Auto;
  FormattingChoice formatting = FormattingChoice::Auto;
  bool noColor = false;
  // It is speech-dispatcher's punctuation level: none, some or all.
  std::string punctuation;
};

// Reads PAGLET_DRIVE_X, PAGLET_LPT1.., COMSPEC, SHELL, PAGLET_DATA_DIR,
// PAGLET_SPEECH, PAGLET_PUNCTUATION, PAGLET_ENCODING, PAGLET_FORMATTING,
// NO_COLOR, TMPDIR, VISUAL and EDITOR; LPT1: falls back to "|lp" when
// PAGLET_LPT1 is unset and lp is on PATH.
HostSettings HostSettingsFromEnvironment(const std::string& installedDataDir);

// Does the same from any environment: `lookup` gives a variable's value, or
// nullopt when it is unset.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;
HostSettings HostSettingsFromEnvironment(const std::string& installedDataDir,
                                         const EnvironmentLookup& lookup);

// Reads "cp437" or "utf-8" (in either case, "utf8" too); anything else is
// auto.
EncodingChoice EncodingChoiceNamed(std::string_view name);
// Reads "on" or "off" (in either case); anything else is auto.
FormattingChoice FormattingChoiceNamed(std::string_view name);

}  // namespace paglet
