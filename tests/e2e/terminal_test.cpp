// The terminal back end in a real terminal: the screen demo in tmux.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "console/console.h"
#include "demo_screen.h"
#include "pc/cp437.h"
#include "scripted/scripted_backend.h"
#include "support/temp_dir.h"
#include "support/tmux.h"
#include "terminal/screen_mapping.h"

namespace paglet::test {
namespace {

using namespace std::chrono_literals;

// One cell of a `capture-pane -e` capture.
struct ShownCell {
  // ParseCapture overwrites the glyph for each character, so a blank matters only in a fresh
  // state.
  char32_t glyph = U' ';
  int foreground = -1;  // -1 is the terminal's default.
  int background = -1;
  bool bold = false;
  bool dim = false;
  bool blink = false;
};

// Applies one SGR parameter list ("38;5;12") to the state.
void ApplySgr(std::string_view params, ShownCell& state) {
  // An empty field counts as 0, as SGR has it, so "1;;4" reads as 1, 0, 4.
  std::vector<int> values;
  std::istringstream in{std::string(params)};
  for (std::string field; std::getline(in, field, ';');)
    values.push_back(field.empty() ? 0 : std::stoi(field));
  // A bare ESC [ m has no parameters and means a reset.
  if (values.empty()) values.push_back(0);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const int v = values[i];
    if (v == 0) {
      state = ShownCell{};
    } else if (v == 1) {
      state.bold = true;
    } else if (v == 2) {
      state.dim = true;
    } else if (v == 22) {
      // SGR has no separate end for bold and for dim: 22 ends both.
      state.bold = state.dim = false;
    } else if (v == 5) {
      state.blink = true;
    } else if (v == 25) {
      state.blink = false;
    } else if (v >= 30 && v <= 37) {
      state.foreground = v - 30;
    } else if (v >= 90 && v <= 97) {
      // Bright colours follow the eight plain ones as 8 to 15, so 94 becomes 12, the same number
      // that "38;5;12" gives.
      state.foreground = v - 90 + 8;
    } else if (v == 39) {
      state.foreground = -1;
    } else if (v >= 40 && v <= 47) {
      state.background = v - 40;
    } else if (v >= 100 && v <= 107) {
      state.background = v - 100 + 8;
    } else if (v == 49) {
      state.background = -1;
    } else if ((v == 38 || v == 48) && i + 2 < values.size() && values[i + 1] == 5) {
      (v == 38 ? state.foreground : state.background) = values[i + 2];
      // The 5 and the colour index are used up here. Without the skip, "38;5;1" would also turn on
      // blink for the 5 and bold for the 1.
      i += 2;
    }
  }
}

// The capture as rows of cells, one SGR state carried over all of it.
std::vector<std::vector<ShownCell>> ParseCapture(std::string_view capture) {
  // There is always a current row to append to, so a capture that ends in a newline leaves one
  // empty row over, which is dropped at the end. An empty capture gives no rows.
  std::vector<std::vector<ShownCell>> rows(1);
  ShownCell state;
  std::size_t i = 0;
  while (i < capture.size()) {
    const auto byte = static_cast<unsigned char>(capture[i]);
    if (byte == '\n') {
      rows.emplace_back();
      ++i;
    } else if (byte == 0x1B && i + 1 < capture.size() && capture[i + 1] == '[') {
      // A letter ends the control sequence. Sequences other than SGR are stepped over without
      // effect, and one cut off by the end of the capture ends the parsing.
      const std::size_t end =
          capture.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", i + 2);
      if (end == std::string_view::npos) break;
      if (capture[end] == 'm') ApplySgr(capture.substr(i + 2, end - i - 2), state);
      i = end + 1;
    } else {
      // The lead byte gives the UTF-8 length, and the mask below keeps its payload bits. For E2 96
      // 88 the length is 3 and the mask 0x0F, which leaves 2; adding six bits twice gives 0x96,
      // then 0x2588.
      const int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
      char32_t c = length == 1 ? byte : byte & (0x3F >> (length - 1));
      for (int k = 1; k < length && i + k < capture.size(); ++k)
        c = (c << 6) | (capture[i + k] & 0x3F);
      // Each code point becomes one cell, so columns line up only while every character is one
      // column wide.
      ShownCell cell = state;
      cell.glyph = c;
      rows.back().push_back(cell);
      i += static_cast<std::size_t>(length);
    }
  }
  if (rows.back().empty()) rows.pop_back();
  return rows;
}

// The demo's screen as video memory holds it.
struct DemoMemory {
  // The body runs once the members below exist, and draws the demo as it stands before any key has
  // been pressed: key number 0.
  DemoMemory() {
    DrawDemo(console);
    ShowKey(console, 0, {});
  }
  // The declaration order matters: `pc` is built from `backend` and `console` from `pc`, and they
  // are destroyed in reverse.
  ScriptedBackend backend;
  Pc pc{backend};
  Console console{pc, [](Failure) {}};
};

// The arguments go into the shell command as they are, so callers quote any path or command in
// them.
std::string DemoCommand(const std::string& arguments = "") {
  return ShellQuote(PAGLET_SCREEN_DEMO) + " " + arguments;
}

// The demo, then the terminal's state once it has gone.
std::string DemoThenStty(const std::string& arguments) {
  // Some ways out are crashes, and the limit keeps them from leaving core files. The marker is
  // printed after stty's report, so once it shows, the whole report is on the screen. The sleep
  // keeps the pane alive for reading.
  return "ulimit -c 0; " + DemoCommand(arguments) + "; stty -a; echo DEMO-GONE; exec sleep 60";
}

// The status line is the last of 25 rows, so this suits only a pane of full height; tests with a
// smaller one wait for their own last row.
bool DemoDrawn(const TmuxSession& tmux) { return tmux.WaitForRow(25, " Status line"); }

int WaitForPid(const TempDir& dir) {
  std::string text;
  // Waiting for the newline avoids parsing a number that is only half written. Callers must check
  // for -1 before they signal the pid, since kill(-1, ...) reaches every process the user may
  // signal.
  if (!Eventually([&] { return (text = dir.Read("pid")).ends_with('\n'); })) return -1;
  return std::stoi(text);
}

// The expectation is not fatal, so a caller goes on to check the alternate screen and the cursor
// as well.
void ExpectSaneModes(const std::string& sttyOutput) {
  EXPECT_EQ(CookedModesMissing(sttyOutput), std::vector<std::string>{}) << sttyOutput;
}

class Terminal : public testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  }
};

// Compares every cell of the pane with the demo's video memory as the
// terminal should show it at this colour depth.
void ExpectScreenMatches(const TmuxSession& tmux, ColourDepth depth) {
  const DemoMemory memory;
  const std::vector<ColourPair> pairs = ColourPairs(depth);
  const auto shown = ParseCapture(tmux.CaptureWithAttributes());
  // A fatal assertion in a helper returns from the helper only; the calling test carries on.
  ASSERT_EQ(shown.size(), 25u);
  int wrong = 0;
  for (int row = 0; row < kScreenRows; ++row) {
    ASSERT_EQ(shown[row].size(), 80u) << "row " << row + 1;
    for (int column = 0; column < kScreenColumns; ++column) {
      const Cell cell = memory.pc.video.pages[0].At(BiosPos{column, row});
      const CellStyle style = StyleFor(cell.attr, depth);
      // Pair numbers start at 1, so pair 1 is pairs[0]. A pair number of 0 would wrap to a huge
      // index, and at() would throw.
      const ColourPair& colours = pairs.at(static_cast<std::size_t>(style.pair - 1));
      const ShownCell& s = shown[row][column];
      // Hidden text is expected as a blank, but its colours and attributes are still compared.
      const char32_t glyph = style.hidden ? U' ' : Cp437Glyph(cell.ch);
      const bool right = s.glyph == glyph && s.foreground == colours.foreground &&
                         s.background == colours.background && s.bold == style.bold &&
                         s.dim == style.dim && s.blink == style.blink;
      // Every wrong cell is counted but only the first five are described: seven wrong cells give
      // five descriptions and a total of 7 below.
      if (!right && ++wrong <= 5) {
        ADD_FAILURE() << "row " << row + 1 << " column " << column + 1 << ": code " << int{cell.ch}
                      << " attr " << int{cell.attr} << " shown as U+" << std::hex
                      << static_cast<int>(s.glyph) << std::dec << " fg " << s.foreground << " bg "
                      << s.background << " bold " << s.bold << " dim " << s.dim << " blink "
                      << s.blink;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(Terminal, CellsColoursGlyphsAndCursorMatchVideoMemory) {
  TmuxSession tmux(DemoCommand());
  ASSERT_TRUE(DemoDrawn(tmux)) << tmux.Screen();
  ExpectScreenMatches(tmux, ColourDepth::Sixteen);
  // The cursor is copied out of a temporary that lives only to the end of this statement.
  const BiosPos cursor = DemoMemory().pc.video.pages[0].cursor;
  const TmuxSession::Cursor c = tmux.cursor();
  EXPECT_TRUE(c.visible);
  // Both positions count from 0, unlike the row numbers given to WaitForRow.
  EXPECT_EQ(c.x, cursor.column);
  EXPECT_EQ(c.y, cursor.row);
  EXPECT_TRUE(tmux.alternateScreen());
}

TEST_F(Terminal, AnEightColourTerminalShowsBrightColoursAsBold) {
  // The "screen" terminal type offers eight colours, so the expected cells are worked out for that
  // depth.
  TmuxSession tmux(DemoCommand(), TmuxOptions{80, 25, {"TERM=screen"}});
  ASSERT_TRUE(DemoDrawn(tmux)) << tmux.Screen();
  ExpectScreenMatches(tmux, ColourDepth::Eight);
}

TEST_F(Terminal, WithoutUtf8EveryGlyphHasAnAsciiStandIn) {
  TmuxSession tmux(DemoCommand(), TmuxOptions{80, 25, {"LANG=C"}});
  ASSERT_TRUE(DemoDrawn(tmux)) << tmux.Screen();
  const std::vector<std::string> rows = tmux.Rows();
  for (int code = 0; code < 256; ++code) {
    // The demo shows the 256 codes as four rows of 64, from index 6 on. Code 200 is 3 * 64 + 8, so
    // it is at rows[9], column 8.
    const std::string& row = rows[6 + code / 64];
    // Rows are measured in bytes, so 80 bytes for 80 columns shows that no multibyte character is
    // left in the row.
    ASSERT_EQ(row.size(), 80u);
    EXPECT_EQ(row[code % 64], Cp437Ascii(static_cast<std::uint8_t>(code))) << "code " << code;
  }
}

TEST_F(Terminal, NoColorShowsTheScreenInMonochromeAsVideoMode7) {
  TmuxSession tmux(DemoCommand(), TmuxOptions{80, 25, {"NO_COLOR=1"}});
  ASSERT_TRUE(DemoDrawn(tmux)) << tmux.Screen();
  EXPECT_TRUE(tmux.WaitForRow(14, "Video mode 7")) << tmux.Screen();
  for (const auto& row : ParseCapture(tmux.CaptureWithAttributes())) {
    for (const ShownCell& cell : row) {
      // Only colours are ruled out here; bold, dim and blink may still appear.
      ASSERT_EQ(cell.foreground, -1);
      ASSERT_EQ(cell.background, -1);
    }
  }
}

TEST_F(Terminal, SpecialKeysArriveAsDosKeyCodes) {
  // A code of "0,n" is an extended key: DOS delivers a zero and then the scan code n. Other keys
  // give a single character code.
  struct KeyCase {
    const char* tmuxKey;
    const char* code;
    // Literal entries are sent as text, not as tmux key names. The two UTF-8 bytes C3 A9 are one
    // character, é, which has code 130 in code page 437.
    bool literal = false;
  };
  const std::vector<KeyCase> keys = {
      {"PPage", "0,73"},    {"NPage", "0,81"},
      {"Home", "0,71"},     {"End", "0,79"},
      {"IC", "0,82"},       {"DC", "0,83"},
      {"Up", "0,72"},       {"Down", "0,80"},
      {"Left", "0,75"},     {"Right", "0,77"},
      {"C-PPage", "0,132"}, {"C-NPage", "0,118"},
      {"F1", "0,59"},       {"F10", "0,68"},
      {"S-F3", "0,86"},     {"S-F10", "0,93"},
      {"C-F1", "0,94"},     {"M-F1", "0,104"},
      {"M-F10", "0,113"},   {"Escape", "27"},
      {"Enter", "13"},      {"BSpace", "8"},
      {"C-c", "3"},         {"Tab", "9"},
      {"M-x", "0,45"},      {"\xc3\xa9", "130", true},
      {"z", "122", true},
  };
  TmuxSession tmux(DemoCommand());
  ASSERT_TRUE(DemoDrawn(tmux)) << tmux.Screen();
  int count = 0;
  for (const KeyCase& k : keys) {
    if (k.literal) {
      tmux.SendText(k.tmuxKey);
    } else {
      tmux.SendKey(k.tmuxKey);
    }
    // The running number tells this key's line from the one before, so the wait cannot succeed on
    // a stale row. The closing space keeps "13" from matching the start of a longer code. The
    // first key must show "Key 1: 0,73 ".
    const std::string expected = "Key " + std::to_string(++count) + ": " + k.code + " ";
    ASSERT_TRUE(tmux.WaitForRow(kDemoKeyRow, expected)) << k.tmuxKey << "\n" << tmux.Screen();
  }
}

TEST_F(Terminal, TheTerminalIsSaneAfterEveryWayOut) {
  // A way out uses either a key or a signal: the signal is sent only when `key` is null.
  struct WayOut {
    const char* name;
    const char* key;  // The key pressed to leave, or null.
    int signal;       // The signal sent to leave, or 0.
    bool streaming;
  };
  for (const WayOut& way :
       {WayOut{"normal end", "q", 0, false}, WayOut{"exit()", "e", 0, false},
        WayOut{"uncaught exception", "t", 0, false}, WayOut{"abort()", "a", 0, false},
        WayOut{"SIGTERM", nullptr, SIGTERM, false}, WayOut{"SIGHUP", nullptr, SIGHUP, false},
        WayOut{"SIGQUIT", nullptr, SIGQUIT, false}, WayOut{"SIGSEGV", nullptr, SIGSEGV, false},
        WayOut{"SIGTERM while drawing", nullptr, SIGTERM, true}}) {
    SCOPED_TRACE(way.name);
    TempDir dir;
    // Each way out ends the demo, so each needs a session and a pid file of its own.
    TmuxSession tmux(DemoThenStty("--pid-file " + ShellQuote((dir.path() / "pid").string())));
    ASSERT_TRUE(DemoDrawn(tmux)) << tmux.Screen();
    const int pid = WaitForPid(dir);
    ASSERT_GT(pid, 0);
    // Waiting for the stream to appear makes sure the signal comes after drawing has begun.
    if (way.streaming) {
      tmux.SendKey("s");
      ASSERT_TRUE(tmux.WaitForRow(kDemoStreamRow, "Streaming ")) << tmux.Screen();
    }
    if (way.key != nullptr) {
      tmux.SendKey(way.key);
    } else {
      kill(pid, way.signal);
    }
    ASSERT_TRUE(tmux.WaitForText("DEMO-GONE")) << tmux.Screen();
    ExpectSaneModes(tmux.Screen());
    EXPECT_FALSE(tmux.alternateScreen());
    EXPECT_TRUE(tmux.cursor().visible);
  }
}

TEST_F(Terminal, AChildGetsASaneTerminalAndTheScreenComesBack) {
  TempDir dir;
  const std::string sttyFile = (dir.path() / "stty").string();
  // The quoting is nested: the inner one protects the file name within the child's command, and
  // the outer one makes that command a single argument of the demo.
  TmuxSession tmux(DemoCommand(
      "--child " + ShellQuote("stty -a > " + ShellQuote(sttyFile) + "; echo CHILD-WAS-HERE")));
  ASSERT_TRUE(DemoDrawn(tmux)) << tmux.Screen();
  tmux.SendKey("c");
  ASSERT_TRUE(tmux.WaitForRow(kDemoKeyRow, "Key 1: 99 ")) << tmux.Screen();
  // The child wrote its modes to a file because its screen output is out of sight once the demo's
  // screen is back. The file is read only after the key row shows that the demo is running again.
  ExpectSaneModes(dir.Read("stty"));
  EXPECT_TRUE(tmux.alternateScreen());
  EXPECT_TRUE(tmux.WaitForRow(3, " F0   F1")) << tmux.Screen();
  // The child's text must not have been left on the demo's screen, which the redraw has to restore
  // whole.
  EXPECT_EQ(tmux.Screen().find("CHILD-WAS-HERE"), std::string::npos) << tmux.Screen();
  // Keys are PAGLET's again.
  tmux.SendKey("PPage");
  EXPECT_TRUE(tmux.WaitForRow(kDemoKeyRow, "Key 2: 0,73 ")) << tmux.Screen();
}

TEST_F(Terminal, WaitingForAKeyCostsNoCpu) {
  TempDir dir;
  TmuxSession tmux(DemoCommand("--pid-file " + ShellQuote((dir.path() / "pid").string())));
  ASSERT_TRUE(DemoDrawn(tmux)) << tmux.Screen();
  const int pid = WaitForPid(dir);
  ASSERT_GT(pid, 0);
  // The list starts at field 3, so utime, field 14, is values[11] and stime, field 15, is
  // values[12]. Their sum is the processor time used; fewer than 13 values give -1, which the
  // check on `before` catches.
  auto cpuTicks = [pid] {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Fields after the command name in parentheses: state is the 3rd, utime the 14th.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::vector<long> values;
    std::string field;
    while (fields >> field && values.size() < 13) values.push_back(std::atol(field.c_str()));
    return values.size() == 13 ? values[11] + values[12] : -1;
  };
  const long before = cpuTicks();
  std::this_thread::sleep_for(1s);
  const long after = cpuTicks();
  ASSERT_GE(before, 0);
  // A tick is commonly a hundredth of a second. One is allowed for chance work, while a loop that
  // polled without pause would use far more.
  EXPECT_LE(after - before, 1) << "clock ticks of CPU in a second of waiting";
}

TEST_F(Terminal, ASmallerPaneShowsAWindowThatHoldsTheCursorAndTheStatusRow) {
  TmuxSession tmux(DemoCommand(), TmuxOptions{80, 24, {}});
  ASSERT_TRUE(tmux.WaitForRow(24, " Status line")) << tmux.Screen();
  EXPECT_TRUE(tmux.WaitForText("smaller than 80x25")) << tmux.Screen();
  tmux.SendKey("x");
  // The pane is one row short and the window keeps the bottom of the screen, so everything appears
  // one row higher than usual.
  ASSERT_TRUE(tmux.WaitForRow(kDemoKeyRow - 1, "Key 1: 120 ")) << tmux.Screen();
  // With the top row cut off, the blank second row is at index 0 and the " F0" row, the third of
  // the full screen, at index 1.
  EXPECT_TRUE(tmux.WaitFor([](const std::vector<std::string>& rows) {
    return rows.size() == 24 && rows[0].find_first_not_of(' ') == std::string::npos &&
           rows[1].starts_with(" F0");
  })) << tmux.Screen();
  const TmuxSession::Cursor c = tmux.cursor();
  // One is taken off because the cursor counts from 0 and the row constant from 1, and one more
  // for the row cut off at the top.
  EXPECT_EQ(c.y, kDemoKeyRow - 2);
}

TEST_F(Terminal, AResizeRedrawsTheScreenThroughTheWindow) {
  TmuxSession tmux(DemoCommand());
  ASSERT_TRUE(DemoDrawn(tmux)) << tmux.Screen();
  tmux.Resize(80, 20);
  EXPECT_TRUE(tmux.WaitForRow(20, " Status line")) << tmux.Screen();
  EXPECT_TRUE(tmux.WaitForText("smaller than 80x25")) << tmux.Screen();
  // Twenty rows show screen rows 6 to 25, so the cursor moves up by five, besides the one for
  // counting from 0.
  EXPECT_EQ(tmux.cursor().y, kDemoKeyRow - 1 - 5);
  tmux.Resize(100, 30);
  // In a larger pane the 80x25 screen sits at the top left, and what lies beyond it must be blank,
  // with nothing left over from the smaller window.
  EXPECT_TRUE(tmux.WaitFor([](const std::vector<std::string>& rows) {
    if (rows.size() != 30 || !rows[0].starts_with(" Screen demo") ||
        !rows[24].starts_with(" Status line"))
      return false;
    for (int row = 0; row < 30; ++row) {
      if (row >= 6 && row < 10) continue;  // Glyph rows hold more bytes than cells.
      // Screen rows are checked from column 80 on, and the five rows below from column 0. A row
      // shorter than that passes, since a search starting past its end finds nothing.
      const std::size_t from = row < 25 ? 80 : 0;
      if (rows[row].find_first_not_of(' ', from) != std::string::npos) return false;
    }
    return true;
  })) << tmux.Screen();
}

TEST_F(Terminal, CursorShapesBecomeTerminalCursorStyles) {
  TempDir dir;
  const std::string output = (dir.path() / "output").string();
  TmuxSession tmux(DemoThenStty(""));
  ASSERT_TRUE(DemoDrawn(tmux)) << tmux.Screen();
  // Recording starts only after the first drawing, so a cursor style sent at start-up cannot
  // satisfy the checks below.
  tmux.RecordOutput(output);
  // The search covers the whole recording, so it tells that a sequence was sent but not when. It
  // polls because the file may lag behind the screen.
  auto recorded = [&dir](std::string_view bytes) {
    return Eventually([&] { return dir.Read("output").find(bytes) != std::string::npos; });
  };
  tmux.SendKey("i");
  ASSERT_TRUE(tmux.WaitForRow(kDemoKeyRow, "Key 1: 105 ")) << tmux.Screen();
  EXPECT_TRUE(recorded("\x1b[1 q")) << "a block cursor for 0x0107";
  tmux.SendKey("h");
  ASSERT_TRUE(tmux.WaitForRow(kDemoKeyRow, "Key 2: 104 ")) << tmux.Screen();
  EXPECT_FALSE(tmux.cursor().visible);
  tmux.SendKey("u");
  ASSERT_TRUE(tmux.WaitForRow(kDemoKeyRow, "Key 3: 117 ")) << tmux.Screen();
  EXPECT_TRUE(tmux.cursor().visible);
  EXPECT_TRUE(recorded("\x1b[3 q")) << "an underline cursor for 0x0607";
  tmux.SendKey("q");
  ASSERT_TRUE(tmux.WaitForText("DEMO-GONE")) << tmux.Screen();
  EXPECT_TRUE(recorded("\x1b[2 q")) << "the terminal's own cursor style at the end";
}

TEST_F(Terminal, ATerminalThatCannotPlaceTheCursorIsRefused) {
  // The shell prints the demo's exit status, and the sleep keeps the pane open so that both it and
  // the error message can be read.
  TmuxSession tmux(DemoCommand() + "; echo EXIT=$?; exec sleep 60",
                   TmuxOptions{80, 25, {"TERM=dumb"}});
  EXPECT_TRUE(tmux.WaitForText("EXIT=2")) << tmux.Screen();
  EXPECT_TRUE(tmux.WaitForText("TERM=dumb cannot place the cursor")) << tmux.Screen();
}

TEST_F(Terminal, TonesRingTheBell) {
  TmuxSession tmux(DemoCommand());
  ASSERT_TRUE(DemoDrawn(tmux)) << tmux.Screen();
  // The flag must be clear first, or a bell rung at start-up would pass for the tone.
  EXPECT_EQ(tmux.Format("#{window_bell_flag}"), "0");
  tmux.SendKey("b");
  ASSERT_TRUE(tmux.WaitForRow(kDemoKeyRow, "Key 1: 98 ")) << tmux.Screen();
  EXPECT_EQ(tmux.Format("#{window_bell_flag}"), "1");
}

TEST_F(Terminal, ALostTerminalEndsTheKeyWait) {
  TempDir dir;
  // The pid is declared outside the block because it is needed after the session, and with it the
  // terminal, has gone at the closing brace.
  int pid = -1;
  {
    // With hangups ignored, the end of the terminal shows as the end of
    // its input.
    TmuxSession tmux("trap '' HUP; exec " +
                     DemoCommand("--pid-file " + ShellQuote((dir.path() / "pid").string())));
    ASSERT_TRUE(DemoDrawn(tmux)) << tmux.Screen();
    pid = WaitForPid(dir);
    ASSERT_GT(pid, 0);
  }
  // A missing or empty stat file means the process has gone. State Z, the character after the
  // name's closing parenthesis and a space, is a zombie, which has ended too.
  auto running = [pid] {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return !stat.empty() && stat.substr(stat.rfind(')') + 2, 1) != "Z";
  };
  EXPECT_TRUE(Eventually([&] { return !running(); }))
      << "the demo still waits on a terminal that has gone";
  // A demo that failed the test is still killed, so that it does not linger after the run.
  if (running()) kill(pid, SIGKILL);
}

TEST_F(Terminal, TheSpeechCommandHearsEveryTextOnTheScreen) {
  TempDir dir;
  const std::string spoken = (dir.path() / "spoken").string();
  TmuxSession tmux(DemoThenStty(""),
                   TmuxOptions{80, 25, {"PAGLET_SPEECH=cat >> " + ShellQuote(spoken)}});
  ASSERT_TRUE(DemoDrawn(tmux)) << tmux.Screen();
  // A key press silences what is not yet said: it waits until the
  // speaker has had it all.
  Eventually([&] { return dir.Read("spoken").ends_with("Key 0:\n"); });
  const std::string heard = dir.Read("spoken");
  EXPECT_TRUE(heard.starts_with("Screen demo: q ends, c runs the child\n")) << heard;
  // The newlines on both sides make this match a whole spoken line and not a part of one.
  const std::size_t blinking = heard.find("\nBlinking yellow on blue\n");
  const std::size_t status = heard.find("\nStatus line\n");
  EXPECT_NE(blinking, std::string::npos) << heard;
  EXPECT_LT(blinking, status) << heard;
  EXPECT_TRUE(heard.ends_with("Key 0:\n")) << heard;
  tmux.SendKey("q");
  ASSERT_TRUE(tmux.WaitForText("DEMO-GONE")) << tmux.Screen();
}

}  // namespace
}  // namespace paglet::test
