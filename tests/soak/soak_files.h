#pragma once
// The files a soak run views, made in its folder from its seed: every kind
// of file the viewer must survive, named only with letters that are no
// command that could change a file, so that a name typed while the viewer
// has the keys changes nothing.

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace paglet::soak {

// Each host path relative to the folder, with the checksum of its bytes.
using Checksums = std::map<std::string, std::uint64_t>;

struct SoakFiles {
  Checksums checksums;
  std::vector<std::string> names;  // What may be typed at the prompt.
  std::string printer;             // The printer's target, relative.
};

SoakFiles MakeSoakFiles(std::mt19937_64& random);

std::uint64_t Checksum(const std::string& path);
// Returns every file under the current folder, as MakeSoakFiles lists them.
Checksums ChecksumsNow();

}  // namespace paglet::soak
