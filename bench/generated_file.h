#pragma once
// The benchmarks' files: generated once in the temporary folder and kept
// there for the runs after.

#include <stdio.h>

#include <cstdint>
#include <filesystem>

namespace bench {

// `name` in the temporary folder, written by `generate(file, bytes)` when it
// is missing or shorter than `bytes`.
template <class Generate>
std::filesystem::path GeneratedFile(const std::filesystem::path& name, std::int64_t bytes,
                                    Generate generate) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / name;
  std::filesystem::create_directories(file.parent_path());
  if (!std::filesystem::exists(file) ||
      std::filesystem::file_size(file) < static_cast<std::uintmax_t>(bytes)) {
    fprintf(stderr, "generating %s\n", file.c_str());
    generate(file, bytes);
  }
  return file;
}

}  // namespace bench
