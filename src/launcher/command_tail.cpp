/*
 * Sorts the host's arguments into one launch request in a single pass, and holds the fixed texts
 * that answer the launcher's own options. ReadArguments tries long options first, then option
 * letters, then an editor command, and takes what is left as a name; only the editor test asks the
 * host's file system. Nothing here prints or exits: the caller acts on the request's kind, and
 * BadOptionText words the refusal of the option kept in it.
 */
#include "launcher/command_tail.h"

#include "dos/host_folder.h"

namespace paglet {
namespace {

// "/vi" is an editor command unless the host has a file of that name, and
// "/tmp/x.txt" is a name, even a missing one, since the host has its first
// folder.
bool IsEditorCommand(std::string_view arg) {
  // A lone "/" is too short to hold a command, so it stays a name.
  if (!arg.starts_with('/') || arg.size() < 2) return false;
  const std::size_t next = arg.find('/', 1);
  if (next == std::string_view::npos) return KindOf(std::string(arg)) == HostKind::Missing;
  // With a second "/" only the part before it is looked up: "/tmp/x.txt" asks about "/tmp", and a
  // folder there makes the argument a name.
  return KindOf(std::string(arg.substr(0, next))) != HostKind::Folder;
}

}  // namespace

std::string_view ProgramVersion() { return PAGLET_VERSION; }

std::string HelpText() {
  // The text starts right after the opening bracket and closes after a line break, so the output
  // has no blank line on top and ends in a newline.
  return R"(Usage: paglet [-LETTERS] [--] [FILE... | PATTERN | FOLDER/] [/EDITOR]
       command | paglet [-LETTERS]
       paglet --help | --version

Shows text files a page at a time; with no file named it asks for one.
Several files, a pattern (quoted, as in 'notes/*.txt') or a folder offer
each file in turn, and /EDITOR names the editor of the E key. Standard
input (or "-"), a pipe or a FIFO is viewed as it arrives; a gzip, xz, zstd
or bzip2 file as its text. When standard output is not a terminal, or the
terminal cannot place the cursor, the files are copied to it.

Option letters, in one block after "-":
  1 2 3 4  print to LPT1: LPT2: COM1: COM2:
  B        beep at every page end
  D        write screen lines as whole texts
  F        show control characters
  H        show the help document
  L        pause after every screen line
  N        run on from page to page
  P        print the file when it is opened
  R        no line-end marks
  T        show control characters as their own glyphs
  W        monochrome choices on a colour display
  .        stop after every sentence

Keys at a page end, as the key line on row 1 names them:
  ?        speak the key line (/ too)
  > <      search forward, backward
  .        toggle stopping after every sentence
  1-9      that many tenths into the file
  B D F L N R T   toggle that option letter's setting
  C        capture rows of the screen to print or save
  E        edit the file, then view it again
  H        the help document, which tells every key
  I        speak the status figures
  O        file operations: copy, delete, listing, rename, shell, version
  P        print the file
  S        show the page again
  ^PU ^PD  Ctrl+PgUp, Ctrl+PgDn: the first page, the last page
  End Home the review cursor to the bottom row, the top row
  PD PU    PgDn (Enter, Space, most keys): the next page; PgUp: the one before
  Escape   leave the file
Ctrl+Z at any key stops PAGLET for the shell; fg brings it back.

Coming from less:
  q        Escape, and Escape again at the prompt; with several names
           Escape offers the next, where Escape leaves
  /  ?     > and < ask for the text; Enter twice repeats the last search
  G  g     Ctrl+PgDn, Ctrl+PgUp
  b        PgUp
  Space    Space, PgDn or Enter
  arrows   move the review cursor, not the text
  Here / reads the key line out and q shows the next page.

Exit status: 0 after viewing a file or starting with no name, and for a
copy, --help or --version; 1 when a second error ended PAGLET, a name given
could not be viewed, standard input could not be kept or a copy could not be
read; 2 for an unknown option, or no usable terminal and nothing to copy.

Environment: PAGLET_DRIVE_A..PAGLET_DRIVE_Z, PAGLET_LPT1, PAGLET_LPT2,
PAGLET_COM1, PAGLET_COM2, PAGLET_SPEECH, PAGLET_ENCODING, PAGLET_FORMATTING,
PAGLET_DATA_DIR, VISUAL, EDITOR, COMSPEC, SHELL, TMPDIR, NO_COLOR.
)";
}

std::string BadOptionText(std::string_view option) {
  return "paglet: unknown option '" + std::string(option) +
         "'\nTry 'paglet --help' for more information.\n";
}

LaunchRequest ReadArguments(std::span<const std::string_view> args) {
  LaunchRequest request;
  bool optionsEnded = false;
  for (const std::string_view arg : args) {
    // This test has to come before the one for a single "-", or "--help" would be merged into the
    // option letters.
    if (!optionsEnded && arg.starts_with("--")) {
      if (arg == "--") {
        optionsEnded = true;
        // The count so far is the index the next name will get: "a -- b" gives 1.
        request.firstNameAfterEnd = request.names.size();
      } else if (request.kind == LaunchRequest::Kind::Run) {
        // Once a long option has set the kind, later ones are passed over: "--version --help"
        // stays Version.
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
      // A lone "-" fails the size test above and becomes a name, so a block has at least one
      // character after its dash.
      if (request.optionBlock.empty()) request.optionBlock = "-";
      request.optionBlock += arg.substr(1);
    } else if (!optionsEnded && request.editorCommand.empty() && IsEditorCommand(arg)) {
      // The first such argument fills this field; a second one finds it taken and goes to the
      // names.
      request.editorCommand = arg;
    } else {
      request.names.emplace_back(arg);
    }
  }
  return request;
}

}  // namespace paglet
