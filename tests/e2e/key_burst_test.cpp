// Keys faster than the program, in a real terminal: page keys in a burst in
// one send-keys and at a held-down key's pace, and a search typed with the
// key that finds the end of a large file. Every key acts, in order.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"
#include "support/tmux.h"
#include "support/tmux_fixture.h"

namespace paglet::test {
namespace {

using std::chrono::milliseconds;

constexpr int kKeys = 30;
constexpr milliseconds kRepeatPace{33};
constexpr milliseconds kSettled{300};

// Gives 100 pages of 23 lines, "Line 0001" to "Line 2300".
std::string HundredPages() {
  std::string text;
  for (int i = 1; i <= 2300; ++i) {
    const std::string number = std::to_string(i);
    text += "Line " + std::string(4 - number.size(), '0') + number + "\n";
  }
  return text;
}

// The first text row of a page, and the status line's figure for it.
bool OnPage(const std::vector<std::string>& rows, int page) {
  const std::string number = std::to_string((page - 1) * 23 + 1);
  return rows.size() == 25 &&
         rows[1].starts_with("Line " + std::string(4 - number.size(), '0') + number) &&
         rows[24].starts_with(" Page: " + std::to_string(page) + " ") &&
         rows[24].find("<More>") != std::string::npos;
}

class KeyBurstInTmux : public test::BinaryInTmux {
 protected:
  void SetUp() override {
    BinaryInTmux::SetUp();
    if (IsSkipped()) return;
    dir.Write("pages.txt", HundredPages());
  }
  std::string Command() const {
    return "cd " + ShellQuote(dir.path().string()) + " && " + ShellQuote(PAGLET_BINARY) +
           " pages.txt; exec sleep 60";
  }
  TempDir dir;
};

TEST_F(KeyBurstInTmux, EveryPageKeyTurnsAPageInABurstAndAtKeyRepeatPace) {
  const struct {
    const char* name;
    const char* key;
    bool burst;
    int from;
    int to;
  } cases[] = {
      {"PgDn in one burst", "NPage", true, 1, 31},
      {"PgDn 33 ms apart", "NPage", false, 1, 31},
      {"PgUp in one burst", "PPage", true, 40, 10},
      {"PgUp 33 ms apart", "PPage", false, 40, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TmuxSession tmux(Command());
    ASSERT_TRUE(tmux.WaitFor([](const auto& rows) { return OnPage(rows, 1); })) << tmux.Screen();
    if (c.from != 1) {
      tmux.SendKey("4");  // This goes four tenths into the file.
      ASSERT_TRUE(tmux.WaitFor([&](const auto& rows) { return OnPage(rows, c.from); }))
          << tmux.Screen();
    }
    if (c.burst) {
      tmux.SendKeys(std::vector<std::string>(kKeys, c.key));
    } else {
      const auto start = std::chrono::steady_clock::now();
      for (int k = 0; k < kKeys; ++k) {
        std::this_thread::sleep_until(start + k * kRepeatPace);
        tmux.SendKey(c.key);
      }
    }
    std::this_thread::sleep_for(kSettled);
    const std::vector<std::string> settled = tmux.Rows();
    EXPECT_TRUE(OnPage(settled, c.to)) << tmux.Screen();
    std::this_thread::sleep_for(milliseconds(500));
    EXPECT_EQ(tmux.Rows(), settled)
        << "the screen still changed after " << kSettled.count() << " ms";
  }
}

class ScanBurstInTmux : public test::BinaryInTmux {
 protected:
  static constexpr int kLines = 12'000'000;
  static constexpr int kWordLine = 9'000'001;

  // Numbered lines, "000000001" on, about 114 MiB; "word" stands on one.
  void SetUp() override {
    BinaryInTmux::SetUp();
    if (IsSkipped()) return;
    std::ofstream out(dir.path() / "big.txt", std::ios::binary);
    std::string block;
    char line[32];
    for (int i = 1; i <= kLines; ++i) {
      block.append(line, static_cast<std::size_t>(std::snprintf(line, sizeof line, "%09d%s\n", i,
                                                                i == kWordLine ? " word" : "")));
      if (block.size() >= (1 << 20)) {
        out << block;
        block.clear();
      }
    }
    out << block;
  }
  TempDir dir;
};

// The keys typed while the end of the file is found search back from the
// last page for the text, and the page found is shown.
TEST_F(ScanBurstInTmux, ASearchTypedWithCtrlPgDnFindsItsPageOnceTheEndIsFound) {
  TmuxSession tmux("cd " + ShellQuote(dir.path().string()) + " && " + Paglet() +
                   " big.txt; exec sleep 60");
  ASSERT_TRUE(tmux.WaitForText("<More>")) << tmux.Screen();
  tmux.SendKeys({"C-NPage", "<", "w", "o", "r", "d", "Enter", "Enter"});
  constexpr int kPage = (kWordLine - 1) / 23 + 1;
  char first[16];
  std::snprintf(first, sizeof first, "%09d", (kPage - 1) * 23 + 1);
  const bool found = tmux.WaitFor(
      [&](const std::vector<std::string>& rows) {
        return rows.size() == 25 && rows[1].starts_with(first) &&
               rows[24].starts_with(" Page: " + std::to_string(kPage) + " ") &&
               rows[24].find("<More>") != std::string::npos;
      },
      std::chrono::seconds(30));
  EXPECT_TRUE(found) << tmux.Screen();
  EXPECT_TRUE(tmux.Rows()[9].starts_with("009000001 word")) << tmux.Screen();
}

}  // namespace
}  // namespace paglet::test
