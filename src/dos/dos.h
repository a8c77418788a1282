#pragma once
// DOS over the host file system: drives, the current directory, names and
// their short aliases, directory search, devices and the command processor.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dos/host_settings.h"

namespace paglet {

using Text = std::string;  // CP437

// The transfer area of a directory search: the 43-byte find-data record
// (file name from offset 30, ending in a zero byte) and, as DOS keeps it in
// the record's reserved bytes, where the search stands.
struct FindBuffer {
  Text record = Text(43, ' ');
  std::vector<Text> matches;  // DOS names, in DOS-name order
  std::size_t next = 0;
};

// The name from offset 30 of the record up to its first zero byte.
Text FoundName(const FindBuffer& buffer);

class Dos {
 public:
  explicit Dos(HostSettings settings);
  const HostSettings& settings() const { return settings_; }

  // The current directory of the default drive, beginning and ending with
  // "\"; ok is false when DOS could not tell.
  Text GetCurrentDir(bool& ok) const;

  void SetTransferArea(FindBuffer& buffer) { transferArea_ = &buffer; }
  // Ordinary files only, in the order of their DOS names.
  bool FindFirstFile(std::string_view pattern);
  bool FindNextFile();

 private:
  HostSettings settings_;
  FindBuffer* transferArea_ = nullptr;
};

}  // namespace paglet
