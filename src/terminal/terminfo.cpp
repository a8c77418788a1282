/*
 * Looks up terminfo strings, strips their padding and writes bytes past curses. Lookups read the
 * current terminfo entry, so one must be loaded first; the cursor check loads its own and frees it
 * again.
 */
#include "terminal/terminfo.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace paglet {

std::string CursorPlacementProblem() {
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') return "TERM is not set";
  int error = 0;
  // Given a non-null error pointer, setupterm returns on failure instead of printing a message and
  // exiting.
  if (setupterm(term, STDOUT_FILENO, &error) != OK)
    return std::string("TERM=") + term + " names no known terminal";
  // Looked up before del_curterm frees the entry that tigetstr reads.
  const bool placesCursor = !Capability("cup").empty();
  del_curterm(cur_term);
  if (!placesCursor) return std::string("TERM=") + term + " cannot place the cursor";
  return {};
}

std::string Capability(const char* name) {
  const char* value = tigetstr(name);
  // tigetstr gives -1 for a name that is no string capability, null for one the terminal lacks.
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

std::string WithoutPadding(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '$' && i + 1 < s.size() && s[i + 1] == '<') {
      // "a$<5>b" becomes "ab"; a "$<" without a closing ">" is kept as text.
      const std::size_t close = s.find('>', i);
      if (close != std::string_view::npos) {
        i = close;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

void WriteTerminal(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    // A short write leaves the remainder for the next round.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace paglet
