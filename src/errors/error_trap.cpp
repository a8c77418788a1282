#include "errors/error_trap.h"

#include <array>
#include <string_view>

#include "console/line_editor.h"
#include "core/shared_texts.h"
#include "pc/failure.h"

namespace paglet {

namespace {

// A failure is reported as a fixed text, or as a prefix with the number
// after one blank (the place of its sign).
struct FailureEntry {
  Failure failure = Failure::IllegalArgument;
  std::string_view report;
  bool numbered = true;
};

constexpr std::string_view kError = "Error #";
constexpr std::string_view kDiskError = "Disk Error ";

constexpr std::array<FailureEntry, 24> kFailureTable = {{
    {Failure::IllegalArgument, kError},
    {Failure::Overflow, kError},
    {Failure::OutOfMemory, kError},
    {Failure::IndexOutOfRange, kError},
    {Failure::DeviceTimeout, kError},
    {Failure::DeviceFault, kError},
    {Failure::OutOfPaper, "Out of Paper", false},
    {Failure::BadFileNumber, kError},
    // The trap reports it as "Can't find" or as the missing help, or makes a
    // pattern of the name.
    {Failure::FileNotFound, kError},
    {Failure::BadFileMode, kError},
    {Failure::FileAlreadyOpen, kError},
    {Failure::DeviceIoError, kError},
    {Failure::FileAlreadyExists, kError},
    {Failure::DiskFull, kDiskError},
    {Failure::InputPastEnd, kError},  // The trap lets it pass without a report.
    {Failure::BadFileName, kError},
    {Failure::TooManyFiles, kDiskError},
    {Failure::DeviceUnavailable, "Device Unavailable", false},
    {Failure::PermissionDenied, kDiskError},
    {Failure::DiskNotReady, kDiskError},
    {Failure::DiskMediaError, kDiskError},
    {Failure::RenameAcrossDisks, kError},
    {Failure::PathAccessError, kDiskError},
    {Failure::PathNotFound, kDiskError},
}};

constexpr std::string_view kHelpMissing = "Cannot find paglet.doc";
constexpr std::string_view kCantFind = "Can't find ";
constexpr std::string_view kPressAKey = "<Press a key>";

void WaitAnyKey(Paglet& p) { WaitKey(p.console, p.program.cursorShape); }

// Reports the missing help document, then goes back to the viewed file.
[[noreturn]] void ReportMissingHelp(Paglet& p) {
  p.console.ClearTextWindow();
  p.console.SetCursorPos(BiosPos{1, 9});
  p.console.DosPrint(kHelpMissing);
  EditField(p.console, {.normalShape = p.program.cursorShape,
                        .row = 12,
                        .columnBase = 1,
                        .field = " ",
                        .echo = true});
  throw Resume{Step::LeaveHelp};
}

// Only the name after the directory part decides whether it has an extension:
// a folder such as "..\" or "C:\MY.DIR\" says nothing about the file.
std::string_view NamePart(std::string_view path) {
  const std::size_t last = path.find_last_of("\\:");
  return last == std::string_view::npos ? path : path.substr(last + 1);
}

// A file to view was not found: a name without an extension becomes a
// pattern for the picker (one ending in "." gets "*" only); one with an
// extension is reported.
[[noreturn]] void MissingFile(Paglet& p) {
  Text& name = p.program.fileSpec;
  if (!name.empty() && name.back() == '.') {
    name += "*";
    throw Resume{Step::PickFirst};
  }
  if (NamePart(name).find('.') == std::string_view::npos) {
    name += ".*";
    throw Resume{Step::PickFirst};
  }
  // DosPrint stops at a "$" in the name: that is what the screen shows.
  Text report(kCantFind);
  report += name;
  report += '.';
  p.console.DosPrint(report);
  p.console.SetCursorPos(BiosPos{0, 4});
  p.console.DosPrint(kPressAnyKey);
  WaitAnyKey(p);
  name.clear();
  throw Resume{Step::NewFileReset};
}

}  // namespace

Text FailureReport(Failure failure) {
  Text report(kError);
  bool numbered = true;
  for (const FailureEntry& entry : kFailureTable) {
    if (entry.failure == failure) {
      report = entry.report;
      numbered = entry.numbered;
      break;
    }
  }
  if (numbered) report += " " + LongToText(CodeOf(failure));
  return report;
}

void ErrorTrap(Paglet& p, Failure failure) {
  if (!p.trap.frames.empty()) {
    TrapFrameState& top = p.trap.frames.back();
    if (Keeps(top.mode, failure)) {
      top.kept = failure;
      return;
    }
  }
  if (failure == Failure::InputPastEnd) return;

  p.console.Beep();
  // Keys kept while a page was written were meant for that page's end, not
  // for the report or the prompt that follows it.
  p.console.DropKeptKeys();
  // Every way on from here leaves the failing step: besides the viewed file,
  // whatever it had open (a half-written capture or print channel) is closed,
  // so that the next open of that channel starts clean.
  // A failure to close one is reported in this report's place.
  p.Check(p.files.CloseAll());
  if (failure == Failure::FileNotFound && p.settings.helpMode) ReportMissingHelp(p);

  p.console.ClearTextWindow();
  if (failure == Failure::FileNotFound) MissingFile(p);

  p.console.DosPrint(FailureReport(failure));
  p.console.SetCursorPos(BiosPos{1, 11});
  p.console.DosPrint(kPressAKey);
  WaitAnyKey(p);

  ++p.trap.errorCount;
  if (p.trap.errorCount < 2) throw Resume{Step::NewFileReset};
  p.exitStatus = 1;
  throw Resume{Step::End};
}

}  // namespace paglet
