#include "launcher/command_tail.h"

#include <filesystem>
#include <system_error>

#include "dos/host_paths.h"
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
      tail += DosText(arg);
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
      return DosPath(before, false) + DosText(arg.substr(slash));
  }
  if (Exists(arg)) return DosPath(arg, IsFolder(arg));
  const std::size_t last = arg.rfind('/');
  if (last != std::string_view::npos && last > 0 && IsFolder(arg.substr(0, last)))
    return DosPath(arg, false);
  return DosText(arg);
}

}  // namespace paglet
