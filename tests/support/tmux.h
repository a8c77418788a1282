#pragma once
// A real terminal for end-to-end tests: a detached tmux session on a server
// of its own, running one shell command in a pane of a fixed size.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace paglet::test {

struct TmuxOptions {
  int columns = 80;
  int rows = 25;
  std::vector<std::string> env;  // Each is "NAME=value", on top of LANG and TERM.
};

class TmuxSession {
 public:
  static bool Available();

  // Runs `command` with sh in the pane, with LANG=C.UTF-8 and
  // TERM=tmux-256color and none of the caller's NO_COLOR, PAGLET_*, LC_*,
  // VISUAL or EDITOR.
  explicit TmuxSession(const std::string& command, const TmuxOptions& options = {});
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Sends a key by its tmux name: "PPage", "C-NPage", "Escape", "q".
  void SendKey(std::string_view key) const;
  void SendText(std::string_view text) const;  // It is typed as it is.
  // Sends several keys in one send-keys: they reach the program as one burst.
  void SendKeys(const std::vector<std::string>& keys) const;
  void Resize(int columns, int rows) const;
  // From now on, every byte the program writes to the pane is appended to
  // the file at `path`.
  void RecordOutput(const std::string& path) const;

  // Returns the pane's rows, each exactly as wide as the pane.
  std::vector<std::string> Rows() const;
  // Returns the rows with the SGR changes that tmux carries from row to row.
  std::string CaptureWithAttributes() const;
  // Returns a tmux format such as "#{cursor_x}" for the pane.
  std::string Format(std::string_view format) const;

  struct Cursor {
    bool visible = false;
    int x = 0;  // It is 0-based, as y is.
    int y = 0;
  };
  Cursor cursor() const;
  bool alternateScreen() const { return Format("#{alternate_on}") == "1"; }

  // Waits until `ready` holds for the rows, or the deadline has passed;
  // it returns whether it held.
  bool WaitFor(const std::function<bool(const std::vector<std::string>&)>& ready,
               std::chrono::milliseconds deadline = std::chrono::seconds(5)) const;
  bool WaitForText(std::string_view text,
                   std::chrono::milliseconds deadline = std::chrono::seconds(5)) const;
  // The row is 1-based; it holds when it begins with `text`.
  bool WaitForRow(int row, std::string_view text,
                  std::chrono::milliseconds deadline = std::chrono::seconds(5)) const;

  // Returns everything on the pane, for failure messages.
  std::string Screen() const;

 private:
  std::string Tmux(std::string_view arguments) const;

  std::string socket_;
};

// Polls `condition` until it holds or the deadline has passed, and returns
// whether it held.
bool Eventually(const std::function<bool()>& condition,
                std::chrono::milliseconds deadline = std::chrono::seconds(5));

// Returns the modes of an ordinary cooked terminal (icanon, echo, isig,
// icrnl) that `stty -a` output shows switched off or not at all; it is empty
// when the terminal is sane.
std::vector<std::string> CookedModesMissing(std::string_view sttyOutput);

// Quotes a word for the shell, as 'it'\''s', so that sh reads it back
// unchanged.
std::string ShellQuote(std::string_view word);

}  // namespace paglet::test
