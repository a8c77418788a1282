/*
 * Drives a program in a terminal from outside, by running tmux commands through the shell and
 * reading what they print. Each TmuxSession has a server on its own socket, and Tmux adds that
 * socket's name to the session's commands. Sending a key does not wait for the program to react,
 * so the Wait methods take fresh captures until a condition holds or the deadline passes. Text
 * from the caller is quoted once for each shell it crosses.
 */
#include "support/tmux.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace paglet::test {
namespace {

// Runs a shell command and returns its standard output.
std::string Output(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run: " + command);
  std::string out;
  std::array<char, 4096> buffer{};
  std::size_t n = 0;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
  pclose(pipe);
  return out;
}

std::string WithoutNewline(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

}  // namespace

std::string ShellQuote(std::string_view word) {
  std::string quoted = "'";
  for (const char c : word) {
    if (c == '\'') {
      // Nothing can be escaped inside single quotes, so the quoting is closed, a backslashed quote
      // is added and the quoting is opened again.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

std::vector<std::string> CookedModesMissing(std::string_view sttyOutput) {
  std::istringstream in{std::string(sttyOutput)};
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  // Whole words are compared, because stty also prints names such as "echoe" that contain "echo".
  auto has = [&words](const std::string& word) {
    return std::find(words.begin(), words.end(), word) != words.end();
  };
  std::vector<std::string> missing;
  for (const std::string mode : {"icanon", "echo", "isig", "icrnl"}) {
    // stty marks a mode that is off with a leading minus. From "isig -icanon echo" the result is
    // icanon, which is off, and icrnl, which is not there.
    if (!has(mode) || has("-" + mode)) missing.push_back(mode);
  }
  return missing;
}

bool TmuxSession::Available() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

TmuxSession::TmuxSession(const std::string& command, const TmuxOptions& options) {
  // The process id keeps test processes running side by side apart, and the counter does so for
  // sessions within one process: the second session of process 4711 gets "paglet-test-4711-1".
  static std::atomic<int> sessions{0};
  socket_ = "paglet-test-" + std::to_string(getpid()) + "-" + std::to_string(sessions++);
  std::string env =
      "env -u NO_COLOR -u PAGLET_SPEECH -u PAGLET_DATA_DIR -u LC_ALL -u LC_CTYPE -u COLUMNS -u "
      "LINES -u VISUAL -u EDITOR";
  env += " LANG=C.UTF-8 TERM=tmux-256color";
  // These come after LANG and TERM, and env lets the later assignment win, so a test can replace
  // either.
  for (const std::string& assignment : options.env) env += " " + ShellQuote(assignment);
  // The command is quoted here for the sh in the pane, and the whole line is quoted again below
  // for the shell that starts tmux.
  const std::string pane = env + " sh -c " + ShellQuote(command);
  // Reading /dev/null as the configuration keeps the user's own tmux settings out. The session is
  // named t, the target the other methods use.
  Tmux("-f /dev/null new-session -d -s t -x " + std::to_string(options.columns) + " -y " +
       std::to_string(options.rows) + " " + ShellQuote(pane));
}

// This reaches the server on this session's socket alone, so the user's own tmux sessions go on.
TmuxSession::~TmuxSession() { Tmux("kill-server"); }

std::string TmuxSession::Tmux(std::string_view arguments) const {
  return Output("tmux -L " + socket_ + " " + std::string(arguments) + " 2>/dev/null");
}

void TmuxSession::SendKey(std::string_view key) const { Tmux("send-keys -t t " + ShellQuote(key)); }

void TmuxSession::SendKeys(const std::vector<std::string>& keys) const {
  std::string arguments = "send-keys -t t";
  for (const std::string& key : keys) arguments += " " + ShellQuote(key);
  Tmux(arguments);
}

void TmuxSession::SendText(std::string_view text) const {
  // With -l tmux takes the text literally: "Escape" is typed as six letters instead of pressing
  // the key.
  Tmux("send-keys -t t -l " + ShellQuote(text));
}

void TmuxSession::Resize(int columns, int rows) const {
  Tmux("resize-window -t t -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

void TmuxSession::RecordOutput(const std::string& path) const {
  // The path crosses two shells, the one that runs tmux and the one that pipe-pane starts for cat,
  // so it is quoted twice.
  Tmux("pipe-pane -t t " + ShellQuote("cat >> " + ShellQuote(path)));
}

std::vector<std::string> TmuxSession::Rows() const {
  // Without -N tmux would drop the trailing spaces, and rows would come back shorter than the
  // pane.
  std::istringstream in(Tmux("capture-pane -p -N -t t"));
  std::vector<std::string> rows;
  for (std::string line; std::getline(in, line);) rows.push_back(line);
  return rows;
}

std::string TmuxSession::CaptureWithAttributes() const {
  return Tmux("capture-pane -p -N -e -t t");
}

std::string TmuxSession::Format(std::string_view format) const {
  return WithoutNewline(Tmux("display-message -p -t t " + ShellQuote(format)));
}

TmuxSession::Cursor TmuxSession::cursor() const {
  std::istringstream in(Format("#{cursor_flag} #{cursor_x} #{cursor_y}"));
  Cursor c;
  // If tmux prints nothing, the reads fail and the cursor is reported as hidden at 0, 0.
  int flag = 0;
  in >> flag >> c.x >> c.y;
  c.visible = flag == 1;
  return c;
}

bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    // The condition is tested before the clock, so it is tried at least once even with a deadline
    // of zero.
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
  }
}

bool TmuxSession::WaitFor(const std::function<bool(const std::vector<std::string>&)>& ready,
                          std::chrono::milliseconds deadline) const {
  return Eventually([&] { return ready(Rows()); }, deadline);
}

bool TmuxSession::WaitForText(std::string_view text, std::chrono::milliseconds deadline) const {
  return WaitFor(
      [text](const std::vector<std::string>& rows) {
        for (const std::string& row : rows) {
          if (row.find(text) != std::string::npos) return true;
        }
        return false;
      },
      deadline);
}

bool TmuxSession::WaitForRow(int row, std::string_view text,
                             std::chrono::milliseconds deadline) const {
  return WaitFor(
      [row, text](const std::vector<std::string>& rows) {
        // The size is checked first because a failed capture gives no rows. Row 1 is rows[0], so
        // the row must be at least 1.
        return static_cast<int>(rows.size()) >= row && rows[row - 1].starts_with(text);
      },
      deadline);
}

std::string TmuxSession::Screen() const {
  std::string screen;
  for (const std::string& row : Rows()) screen += row + "\n";
  return screen;
}

}  // namespace paglet::test
