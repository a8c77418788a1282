#include "launcher/command_tail.h"

#include "dos/host_folder.h"

namespace paglet {
namespace {

// "/vi" is an editor command; "/tmp/x.txt" a name, even a missing one,
// since the host has its first folder.
bool IsEditorCommand(std::string_view arg) {
  if (!arg.starts_with('/') || arg.size() < 2) return false;
  const std::size_t next = arg.find('/', 1);
  if (next == std::string_view::npos) return KindOf(std::string(arg)) == HostKind::Missing;
  return KindOf(std::string(arg.substr(0, next))) != HostKind::Folder;
}

}  // namespace

std::string_view ProgramVersion() { return PAGLET_VERSION; }

std::string HelpText() {
  std::string text;
  text += "Usage: paglet [-LETTERS] [FILE... | PATTERN | FOLDER][/EDITOR]\n";
  text += "       command | paglet [-LETTERS]\n";
  text += "       paglet --help | --version\n";
  text += "\n";
  text += "Shows text files a page at a time; with no file named it asks for one.\n";
  text += "Several files, a pattern (quoted, as in 'notes/*.txt') or a folder offer\n";
  text += "each file in turn, and /EDITOR names the editor of the E key. Standard\n";
  text += "input (or \"-\"), a pipe or a FIFO is viewed as it arrives. When standard\n";
  text += "output is not a terminal the files are copied to it unchanged.\n";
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
  text += "PAGLET_COM1, PAGLET_COM2, PAGLET_SPEECH, PAGLET_ENCODING, PAGLET_DATA_DIR,\n";
  text += "COMSPEC, SHELL, TMPDIR, NO_COLOR.\n";
  return text;
}

std::string BadOptionText(std::string_view option) {
  return "paglet: unknown option '" + std::string(option) +
         "'\nTry 'paglet --help' for more information.\n";
}

LaunchRequest ReadArguments(std::span<const std::string_view> args) {
  LaunchRequest request;
  bool optionsEnded = false;
  for (const std::string_view arg : args) {
    if (!optionsEnded && arg.starts_with("--")) {
      if (arg == "--") {
        optionsEnded = true;
        request.firstNameAfterEnd = request.names.size();
      } else if (request.kind == LaunchRequest::Kind::Run) {
        if (arg == "--help") {
          request.kind = LaunchRequest::Kind::Help;
        } else if (arg == "--version") {
          request.kind = LaunchRequest::Kind::Version;
        } else {
          request.kind = LaunchRequest::Kind::BadOption;
          request.badOption = arg;
        }
      }
    } else if (!optionsEnded && arg.size() > 1 && arg.starts_with('-')) {
      if (request.optionBlock.empty()) request.optionBlock = "-";
      request.optionBlock += arg.substr(1);
    } else if (!optionsEnded && request.editorCommand.empty() && IsEditorCommand(arg)) {
      request.editorCommand = arg;
    } else {
      request.names.emplace_back(arg);
    }
  }
  return request;
}

}  // namespace paglet
