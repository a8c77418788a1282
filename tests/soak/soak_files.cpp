/*
 * Builds the folder of test files for a soak run and records a checksum for each, so that a later
 * scan can be compared with the first. Small generators make the contents, some fixed and some
 * drawn from the caller's random generator. MakeSoakFiles writes them under the current folder,
 * collects the names that may be typed, and scans the folder last. All paths are relative, so the
 * current folder must be the run's own before anything here is called.
 */
#include "soak/soak_files.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace paglet::soak {
namespace {

namespace fs = std::filesystem;

void Write(const std::string& path, const std::string& bytes) {
  // The temporary stream closes at the end of the statement, so the bytes can be read back at
  // once. Binary mode keeps the line ends as given.
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string RandomBytes(std::mt19937_64& random, std::size_t n) {
  std::string bytes(n, '\0');
  for (char& b : bytes) b = static_cast<char>(random());
  return bytes;
}

// Words from a small vocabulary, broken by every kind of line end.
std::string MixedLineEnds(std::mt19937_64& random) {
  static constexpr const char* kEnds[] = {"\n", "\r\n", "\r", "\n\r", "\r\r\n"};
  std::string text;
  for (int line = 0; line < 400; ++line) {
    const int words = static_cast<int>(random() % 30);
    // Every seventh word is the long one; 29 words, the most drawn, make 177 characters.
    for (int w = 0; w < words; ++w) text += w % 7 == 6 ? "lengthy-word " : "word ";
    text += kEnds[random() % std::size(kEnds)];
  }
  return text;
}

std::string Tabbed(std::mt19937_64& random) {
  std::string text;
  for (int line = 0; line < 300; ++line) {
    text.append(random() % 12, '\t');
    text += "if (x)\tthen\t\ty;";
    if (random() % 5 == 0) text.append(200, '\t');
    text += '\n';
  }
  return text;
}

std::string WithCtrlZ(std::mt19937_64& random) {
  std::string text;
  for (int line = 0; line < 120; ++line) {
    text += "before the end mark\r\n";
    if (random() % 40 == 0) text += '\x1a';
  }
  // This last mark guarantees at least one, whatever was drawn above. It is a literal of its own
  // because the a of "after" would be read as a hex digit.
  return text + "\x1a" + "after the end mark\r\n";
}

std::string Utf8Text() {
  std::string text;
  for (int line = 0; line < 200; ++line) {
    text +=
        "Gr\xc3\xbc\xc3\x9f"
        "e \xe2\x80\x94 \xce\xb1\xce\xb2\xce\xb3 \xe2\x94\x80\xe2\x94\x82 "
        "\xf0\x9f\x99\x82 caf\xc3\xa9\n";
    // A lead byte without its follower, a three-byte character cut after two, and a byte that
    // UTF-8 never uses.
    if (line % 50 == 49) text += "broken \xc3 \xe2\x82 \xff\n";
  }
  return text;
}

std::string Prose() {
  std::string text;
  for (int line = 1; line <= 2000; ++line) {
    text += "Line " + std::to_string(line) + " of a long text with a little more to it.\n";
  }
  return text;
}

}  // namespace

std::uint64_t Checksum(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::uint64_t hash = 14695981039346656037ull;
  char buffer[65536];
  // The last block is usually short: read then fails, yet gcount still tells how many bytes came.
  // A file of 70000 bytes gives 65536, then 4464, then none. An empty file returns the starting
  // value.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    for (std::streamsize i = 0; i < in.gcount(); ++i) {
      hash = (hash ^ static_cast<unsigned char>(buffer[i])) * 1099511628211ull;
    }
  }
  return hash;
}

Checksums ChecksumsNow() {
  Checksums sums;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(".")) {
    if (!entry.is_regular_file()) continue;
    const std::string path = fs::relative(entry.path(), ".").string();
    sums[path] = Checksum(path);
  }
  return sums;
}

// The draws happen in the order of the calls below, so moving or adding one changes the later
// random files for the same seed.
SoakFiles MakeSoakFiles(std::mt19937_64& random) {
  SoakFiles made;
  const auto add = [&](const std::string& path, const std::string& bytes) {
    Write(path, bytes);
    made.names.push_back(path);
  };
  add("binah.bin", RandomBytes(random, 64 * 1024));
  add("nix.txt", "");
  add("maxi.txt", std::string(5 * 1024 * 1024, 'x') + "\n");
  add("mixt.txt", MixedLineEnds(random));
  add("tab.txt", Tabbed(random));
  add("zig.txt", WithCtrlZ(random));
  add("utf8.txt", Utf8Text());
  add("big.txt", Prose());
  // Where standard input is viewed as STDIN, a file of that name is no
  // file of the view's.
  add("stdin", "a file on disk with standard input's name\n");
  fs::create_directory("fig200");
  for (int i = 0; i < 200; ++i) {
    char name[32];
    // Numbers ending in 4 or 9 are binary. Multiples of 17 also get up to 4999 empty lines, so
    // f034.bin is random bytes with line feeds behind.
    std::snprintf(name, sizeof name, "fig200/f%03d.%s", i, i % 5 == 4 ? "bin" : "txt");
    std::string bytes = "file " + std::to_string(i) + "\n";
    if (i % 5 == 4) bytes = RandomBytes(random, 1 + random() % 3000);
    if (i % 17 == 0) bytes += std::string(random() % 5000, '\n');
    Write(name, bytes);
  }
  made.names.push_back("fig200/f007.txt");
  // The printer's file is only named here, not created.
  made.printer = "printer.out";
  // This must follow every write above, or the missing files would later look new.
  made.checksums = ChecksumsNow();
  return made;
}

}  // namespace paglet::soak
