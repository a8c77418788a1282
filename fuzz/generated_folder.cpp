/*
 * Builds a folder tree under the system's temporary directory on the first call and hands the same
 * path to later callers. The listed names are written first, then the numbered ones, an empty
 * folder and a FIFO; only then does the process move into the new root. A handler run at exit
 * removes the tree.
 */
#include "generated_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace paglet::fuzz {
namespace {

constexpr std::string_view kFiles[] = {
    "README.TXT",
    "readme.txt",
    "Readme.Txt",
    "long name.txt",
    "LONGNA~1.TXT",
    "longname.text",
    "longname1.text",
    "a b.txt",
    "x.tar.gz",
    ".hidden",
    ".profile.txt",
    "noext",
    "NOEXT.",
    "trailing.",
    "UPPER.C",
    "back\\slash.txt",
    "q?mark.txt",
    "star*.txt",
    "tab\tname",
    "\xff\xfe.bin",
    "\xc3\x85ngstr\xc3\xb6m.txt",
    "\xe6\x97\xa5\xe6\x9c\xac.txt",
    "ABCDEFGHI.TXT",
    "abcdefgh.txtx",
    "twelve12.txt",
    "sub/inner.txt",
    "sub/INNER.TXT",
    "Sub Folder Long/deep.txt",
    "Sub Folder Long/deeper/bottom.log",
    "dots.in.the.name.doc",
};

// Eleven names that share an alias basis, past ~9.
constexpr int kSharedBasis = 11;

void Write(const std::filesystem::path& path) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path) << "text\r\n";
}

std::string Make() {
  // mkdtemp replaces the X's in place, so afterwards this string is the real path.
  std::string pattern = (std::filesystem::temp_directory_path() / "paglet-fuzz-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  const std::filesystem::path root(pattern);
  for (const std::string_view name : kFiles) Write(root / name);
  for (int i = 1; i <= kSharedBasis; ++i) Write(root / ("manyalias " + std::to_string(i) + ".txt"));
  std::filesystem::create_directory(root / "EMPTY");
  mkfifo((root / "pipe.txt").c_str(), 0600);
  if (chdir(root.c_str()) != 0) std::abort();
  // The exit handler can capture nothing, so the path is kept in a static. It is constructed
  // before the handler is registered and therefore still exists when the handler runs.
  static const std::string removed = pattern;
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(removed, ignored);
  });
  return pattern;
}

}  // namespace

const std::string& GeneratedFolder() {
  static const std::string folder = Make();
  return folder;
}

}  // namespace paglet::fuzz
