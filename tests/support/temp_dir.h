#pragma once
// A temporary folder for one test, removed with everything in it afterwards.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace paglet::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes `bytes` exactly to a file inside the folder; returns its path.
  std::filesystem::path Write(std::string_view name, std::string_view bytes) const;
  std::string Read(std::string_view name) const;
  // Returns the names in the folder itself, sorted.
  std::vector<std::string> Names() const;
  // Returns the folder as DOS names it: "\tmp\paglet-XXXX\".
  std::string DosPath() const;

 private:
  std::filesystem::path path_;
};

// Makes `dir` the current directory for the scope, as DOS sees it.
class ChangeDir {
 public:
  explicit ChangeDir(const std::filesystem::path& dir);
  ~ChangeDir();
  ChangeDir(const ChangeDir&) = delete;
  ChangeDir& operator=(const ChangeDir&) = delete;

 private:
  std::filesystem::path previous_;
};

}  // namespace paglet::test
