#pragma once
// DOS over the host file system: drives, the current directory, names and
// their short aliases, directory search, devices and the command processor.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/host_settings.h"
#include "dos/kept_input.h"
#include "pc/failure.h"
#include "pc/text.h"

namespace paglet {

// The transfer area of a directory search: the 43-byte find-data record
// (file name from offset 30, ending in a zero byte) and, as DOS keeps it in
// the record's reserved bytes, where the search stands.
struct FindBuffer {
  Text record = Text(43, ' ');
  std::vector<Text> matches;  // They are DOS names, sorted.
  std::size_t next = 0;
};

// Returns the name from offset 30 of the record up to its first zero byte.
Text FoundName(const FindBuffer& buffer);

// Where a DOS name leads on the host.
struct HostName {
  std::optional<Failure> failure;  // It is set when the name leads nowhere.
  int drive = 0;                   // Drive 0 is A:.
  std::string path;                // It is the host path found, or where a new file goes.
  bool exists = false;
  // It is what a new file would be called, and empty after a final "\" or "/".
  Text lastComponent;
};

// The printers DOS opens by name.
enum class Device { Lpt1, Lpt2, Com1, Com2 };

class Dos {
 public:
  explicit Dos(HostSettings settings);
  Dos(const Dos&) = delete;
  Dos& operator=(const Dos&) = delete;
  const HostSettings& settings() const { return settings_; }

  // The current directory of the default drive, beginning and ending with
  // "\"; ok is false when DOS could not tell.
  Text GetCurrentDir(bool& ok) const;

  void SetTransferArea(FindBuffer& buffer) { transferArea_ = &buffer; }
  // Goes back to DOS's own area, before a caller's buffer goes away.
  void SetOwnTransferArea() { transferArea_ = &ownArea_; }
  // These find ordinary files only, in the order of their DOS names; the
  // host's hidden dot files are left out.
  bool FindFirstFile(std::string_view pattern);
  bool FindNextFile();

  // Resolves a name given the DOS way ("C:\TMP\X.TXT", "..\NOTES.TXT") or
  // the host's ("/tmp/x.txt"); each component is matched exactly, then
  // without regard to a-z case, then by its short alias.
  HostName Resolve(std::string_view dosName) const;
  // True when both names lead to one existing host file (by device and
  // inode), however differently they spell it: another case, an alias, a
  // link.
  bool SameFile(std::string_view a, std::string_view b) const;
  // True for standard input, a pipe or a FIFO: text that arrives rather than
  // a file on disk, with nothing behind its name to delete, rename or edit.
  bool IsPipeOrStandardInput(std::string_view name) const;

  // Returns the device that "LPT1:" and the like name, in either case, and
  // nullopt for any other name.
  static std::optional<Device> DeviceNamed(std::string_view name);
  // Returns the host target of a device: a path, or "|command"; it is empty
  // when there is none.
  const std::string& DeviceTarget(Device device) const;

  // Input kept as it arrives, for the rest of the run: standard input under
  // its own name ("STDIN"), each FIFO under every name that leads to it, so
  // that opening it again shows the same text; a compressed file's text the
  // same way, one at a time for each file.
  void Keep(std::shared_ptr<KeptInput> input, Text name = {});
  std::shared_ptr<KeptInput> KeptNamed(std::string_view name) const;
  std::shared_ptr<KeptInput> KeptFrom(const HostIdentity& source) const;
  // True when some input kept for the run could not be kept whole (a full
  // folder).
  bool KeptInputFailed() const;

 private:
  std::optional<std::string> DriveRoot(int drive) const;

  HostSettings settings_;
  FindBuffer ownArea_;  // It is the transfer area until a caller sets one.
  FindBuffer* transferArea_ = &ownArea_;
  struct Kept {
    Text name;
    std::shared_ptr<KeptInput> input;
  };
  std::vector<Kept> kept_;
};

}  // namespace paglet
