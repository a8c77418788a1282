/*
 * Gives a test a folder of its own and moves the process into a folder and back. Both classes work
 * by scope: the constructor creates or enters, and the destructor removes or returns, ignoring
 * errors because a destructor must not throw. The current directory belongs to the whole process,
 * so two tests cannot use ChangeDir at once in one process.
 */
#include "support/temp_dir.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace paglet::test {

TempDir::TempDir() {
  // mkdtemp replaces the X's in place, so the pattern is a writable string that afterwards holds
  // the real name.
  std::string pattern = (std::filesystem::temp_directory_path() / "paglet-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // A test may have taken permissions away from the folder, and without them remove_all could not
  // list or empty it.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDir::Write(std::string_view name, std::string_view bytes) const {
  const std::filesystem::path file = path_ / name;
  // This lets a name such as "docs/guide.txt" bring its folder with it.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return file;
}

std::string TempDir::Read(std::string_view name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> TempDir::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_))
    names.push_back(entry.path().filename().string());
  // Directory iteration has no fixed order, so sorting is what makes the result comparable.
  std::sort(names.begin(), names.end());
  return names;
}

std::string TempDir::DosPath() const {
  std::string dos = path_.string();
  for (char& c : dos) {
    if (c == '/') c = '\\';
  }
  return dos + "\\";
}

ChangeDir::ChangeDir(const std::filesystem::path& dir)
    : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(dir);
}

ChangeDir::~ChangeDir() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
}

}  // namespace paglet::test
