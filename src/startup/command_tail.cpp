#include "startup/command_tail.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>
#include <system_error>

#include "dos/short_names.h"
#include "pc/cp437.h"

namespace paglet {
namespace {

namespace fs = std::filesystem;

bool Exists(std::string_view path) {
  std::error_code ec;
  return fs::exists(fs::path(path), ec);
}

bool IsFolder(std::string_view path) {
  std::error_code ec;
  return fs::is_directory(fs::path(path), ec);
}

// Where CP437 lacks a character. Not "?", which DOS would read as a wildcard
// that matches some other file.
constexpr char kNoCp437Code = '_';

Text ToCp437(std::string_view text) { return *Utf8ToCp437(text, kNoCp437Code); }

// CP437 holds the name exactly, and DOS reads no separator, wildcard or
// control character in it.
bool ReachesDosAsItIs(std::string_view hostName) {
  const std::optional<Text> converted = Utf8ToCp437(hostName, std::nullopt);
  if (!converted || Cp437ToUtf8(*converted) != hostName) return false;
  return std::none_of(converted->begin(), converted->end(), [](char c) {
    return static_cast<unsigned char>(c) < 32 || c == '\\' || c == '?' || c == '*';
  });
}

// One name of a host path, with the folder it is looked up in ("" for the
// current one).
Text DosComponent(std::string_view folder, std::string_view hostName) {
  if (!ReachesDosAsItIs(hostName)) {
    if (std::optional<Text> alias =
            ShortNameIn(folder.empty() ? "." : std::string(folder), hostName))
      return *alias;
  }
  return ToCp437(hostName);
}

// How many folders below "/" a host path starts.
std::size_t StartDepth(std::string_view hostPath) {
  if (hostPath.starts_with('/')) return 0;
  std::error_code ec;
  const fs::path cwd = fs::current_path(ec);
  if (ec) return 0;
  const fs::path below = cwd.relative_path();
  return static_cast<std::size_t>(std::distance(below.begin(), below.end()));
}

// A ".." behind a link climbs from where the link leads on the host, but
// from the link's own folder in DOS: where the two part, the path is written
// as what the host finds.
std::string WithHostClimbs(std::string_view hostPath) {
  const fs::path path(hostPath);
  const bool climbs =
      std::any_of(path.begin(), path.end(), [](const fs::path& p) { return p == ".."; });
  if (!climbs) return std::string(hostPath);
  std::error_code ec;
  const fs::path lexical = fs::absolute(path, ec).lexically_normal();
  if (!ec && fs::equivalent(lexical, path, ec)) return std::string(hostPath);
  const fs::path physical = fs::weakly_canonical(path, ec);
  return ec ? std::string(hostPath) : physical.string();
}

Text ToDos(std::string_view givenPath, bool folder) {
  const std::string climbed = WithHostClimbs(givenPath);
  const std::string_view hostPath = climbed;
  Text dos;
  std::size_t depth = StartDepth(hostPath);
  for (std::size_t start = 0;;) {
    const std::size_t slash = hostPath.find('/', start);
    const std::string_view name = hostPath.substr(start, slash - start);
    // On the host the parent of "/" is "/" itself; DOS has no folder above
    // the root to climb to, so such a ".." is left out.
    const bool aboveRoot = name == ".." && depth == 0;
    if (!aboveRoot) dos += DosComponent(hostPath.substr(0, start), name);
    if (name == "..") {
      depth -= depth > 0 ? 1 : 0;
    } else if (!name.empty() && name != ".") {
      ++depth;
    }
    if (slash == std::string_view::npos) break;
    if (!aboveRoot) dos += '\\';
    start = slash + 1;
  }
  if (folder && !dos.ends_with('\\')) dos += '\\';
  return dos;
}

}  // namespace

std::string_view ProgramVersion() { return PAGLET_VERSION; }

std::string HelpText() {
  std::string text;
  text += "Usage: paglet [-LETTERS] [FILE | PATTERN | FOLDER][/EDITOR]\n";
  text += "       paglet --help | --version\n";
  text += "\n";
  text += "Shows a text file a page at a time; with no file named it asks for one.\n";
  text += "A pattern (quoted, as in 'notes/*.txt') offers each matching file in turn,\n";
  text += "a folder offers its files in turn, and /EDITOR names the editor of the E key.\n";
  text += "\n";
  text += "Option letters, in one block after \"-\":\n";
  text += "  1 2 3 4  print to LPT1: LPT2: COM1: COM2:\n";
  text += "  B        beep at every page end\n";
  text += "  D        write screen lines as whole texts\n";
  text += "  F        show control characters\n";
  text += "  H        show the help document\n";
  text += "  L        pause after every screen line\n";
  text += "  N        run on from page to page\n";
  text += "  P        print the file when it is opened\n";
  text += "  R        no line-end marks\n";
  text += "  T        show control characters as their own glyphs\n";
  text += "  W        monochrome choices on a colour display\n";
  text += "  .        stop after every sentence\n";
  text += "\n";
  text += "At a page end H shows the keys and Escape leaves the file.\n";
  text += "Environment: PAGLET_DRIVE_A..PAGLET_DRIVE_Z, PAGLET_LPT1, PAGLET_LPT2,\n";
  text += "PAGLET_COM1, PAGLET_COM2, PAGLET_SPEECH, PAGLET_DATA_DIR, COMSPEC, SHELL,\n";
  text += "NO_COLOR.\n";
  return text;
}

LaunchRequest ReadArguments(std::span<const std::string_view> args) {
  if (args.size() == 1 && args[0] == "--help") return {LaunchRequest::Kind::Help, {}};
  if (args.size() == 1 && args[0] == "--version") return {LaunchRequest::Kind::Version, {}};
  return {LaunchRequest::Kind::Run, CommandTail(args)};
}

Text CommandTail(std::span<const std::string_view> args) {
  Text tail;
  bool fileSeen = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (i > 0) tail += ' ';
    if (!fileSeen && !arg.starts_with('-')) {
      fileSeen = true;
      tail += DosFileArgument(arg);
    } else {
      tail += ToCp437(arg);
    }
  }
  return tail;
}

Text DosFileArgument(std::string_view arg) {
  // An existing file with an editor command behind it: "notes.txt/vi".
  for (std::size_t slash = arg.find('/', 1); slash != std::string_view::npos;
       slash = arg.find('/', slash + 1)) {
    const std::string_view before = arg.substr(0, slash);
    if (Exists(before) && !IsFolder(before))
      return ToDos(before, false) + ToCp437(arg.substr(slash));
  }
  if (Exists(arg)) return ToDos(arg, IsFolder(arg));
  const std::size_t last = arg.rfind('/');
  if (last != std::string_view::npos && last > 0 && IsFolder(arg.substr(0, last)))
    return ToDos(arg, false);
  return ToCp437(arg);
}

}  // namespace paglet
