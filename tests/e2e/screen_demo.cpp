// A small program on the terminal back end for the end-to-end tests: it
// draws cells in several attributes and every glyph through the console,
// then shows the DOS code of each key it receives on row 12 until "q".
//
//   screen_demo [--pid-file PATH] [--child COMMAND]
//
// "c" runs COMMAND with /bin/sh through the back end's child hand-over; "s"
// streams output on row 16, polling the keyboard, until the next key; "b"
// beeps; "i", "u" and "h" set the block, underline and hidden cursor shapes;
// "e", "t" and "a" leave by exit(), an uncaught exception and abort().
// NO_COLOR and PAGLET_SPEECH act as they do for PAGLET.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/console.h"
#include "demo_screen.h"
#include "pc/pc.h"
#include "terminal/terminal_backend.h"

namespace paglet {
namespace {

using test::DrawDemo;
using test::ShowKey;

struct DemoOptions {
  std::string pidFile;
  std::string child;
};

DemoOptions ReadOptions(int argc, char** argv) {
  DemoOptions options;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view name = argv[i];
    if (name == "--pid-file") options.pidFile = argv[i + 1];
    if (name == "--child") options.child = argv[i + 1];
  }
  return options;
}

void Stream(Console& console) {
  for (long i = 0;; ++i) {
    console.MoveCursor(test::kDemoStreamRow, 1);
    console.WriteText("Streaming " + std::to_string(i));
    if (console.PollKey()) return;
  }
}

int RunShellCommand(const std::string& command) {
  const pid_t pid = fork();
  if (pid == 0) {
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int Run(const DemoOptions& options) {
  TerminalOptions terminalOptions;
  const char* noColor = std::getenv("NO_COLOR");
  terminalOptions.noColor = noColor != nullptr && *noColor != '\0';
  const char* speech = std::getenv("PAGLET_SPEECH");
  if (speech != nullptr) terminalOptions.speechCommand = speech;

  TerminalBackend terminal(terminalOptions);
  Pc pc(terminal);
  if (terminal.monochrome()) pc.video.mode = kMonochromeTextMode;
  Console console(pc, [](Failure) {});
  if (!options.pidFile.empty()) std::ofstream(options.pidFile) << getpid() << '\n';

  DrawDemo(console);
  ShowKey(console, 0, {});
  for (int count = 1;; ++count) {
    const Key key = console.WaitForKey();
    if (key == Key::Character('q')) return 0;
    if (key == Key::Character('e')) std::exit(3);
    if (key == Key::Character('t')) throw std::runtime_error("nobody catches this");
    if (key == Key::Character('a')) std::abort();
    if (key == Key::Character('c') && !options.child.empty()) {
      pc.backend.RunChild([&] { return RunShellCommand(options.child); });
    }
    if (key == Key::Character('s')) Stream(console);
    if (key == Key::Character('b')) console.Beep();
    if (key == Key::Character('i')) console.SetCursorShape(0x0107);
    if (key == Key::Character('u')) console.SetCursorShape(0x0607);
    if (key == Key::Character('h')) console.SetCursorShape(kCursorHidden);
    ShowKey(console, count, key);
  }
}

}  // namespace
}  // namespace paglet

int main(int argc, char** argv) {
  try {
    return paglet::Run(paglet::ReadOptions(argc, argv));
  } catch (const paglet::TerminalUnusable& unusable) {
    std::cerr << "screen_demo: " << unusable.what() << '\n';
    return 2;
  } catch (const paglet::InputClosed&) {
    return 0;
  }
}
