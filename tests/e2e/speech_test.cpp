// PAGLET heard through a speech command, in a real terminal.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/tmux.h"
#include "support/tmux_fixture.h"

namespace paglet::test {
namespace {

std::vector<std::string> SpokenLines(const TempDir& dir) {
  std::istringstream in(dir.Read("spoken"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool Heard(const TempDir& dir, std::string_view utterance) {
  const std::vector<std::string> lines = SpokenLines(dir);
  return std::find(lines.begin(), lines.end(), utterance) != lines.end();
}

class Speaking : public test::BinaryInTmux {
 protected:
  void SetUp() override {
    BinaryInTmux::SetUp();
    if (IsSkipped()) return;
    std::string text;
    for (int i = 1; i <= 100; ++i) text += "Line " + std::to_string(i) + "\n";
    dir.Write("notes.txt", text);
  }

  // PAGLET on notes.txt with `speaker` as its speech command.
  std::unique_ptr<TmuxSession> Start(const std::string& speaker) const {
    return std::make_unique<TmuxSession>("cd " + ShellQuote(dir.path().string()) + "; " +
                                             ShellQuote(PAGLET_BINARY) +
                                             " notes.txt; exec sleep 60",
                                         TmuxOptions{80, 25, {"PAGLET_SPEECH=" + speaker}});
  }

  TempDir dir;
};

TEST_F(Speaking, AKeyPressSilencesTheRestOfThePage) {
  // Slow enough that a page takes seconds to say.
  auto tmux = Start(
      "while IFS= read -r line; do sleep 0.2; printf '%s\\n' \"$line\" >> spoken; "
      "done");
  ASSERT_TRUE(tmux->WaitForRow(25, " Page: 1")) << tmux->Screen();
  ASSERT_TRUE(Eventually([&] { return Heard(dir, "Line 1"); })) << dir.Read("spoken");
  tmux->SendKey("NPage");
  ASSERT_TRUE(Eventually([&] { return Heard(dir, "Line 25"); })) << dir.Read("spoken");
  const std::vector<std::string> spoken = SpokenLines(dir);
  // Line 1, perhaps the line being said at the key press, then page 2.
  const auto line1 = std::find(spoken.begin(), spoken.end(), "Line 1");
  const auto page2 = std::find(spoken.begin(), spoken.end(), "Line 24");
  ASSERT_NE(page2, spoken.end()) << dir.Read("spoken");
  EXPECT_LE(page2 - line1, 2) << dir.Read("spoken");
  EXPECT_FALSE(Heard(dir, "Line 23")) << dir.Read("spoken");
  std::vector<std::string> sorted = spoken;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end())
      << "said twice: " << dir.Read("spoken");
}

TEST_F(Speaking, AKeyStopsTheInformationAndActs) {
  auto tmux = Start("cat >> spoken");
  ASSERT_TRUE(tmux->WaitForRow(25, " Page: 1")) << tmux->Screen();
  tmux->SendText("i?");  // the key line straight after the status's first item
  ASSERT_TRUE(Eventually([&] { return Heard(dir, "page up"); }, std::chrono::seconds(15)))
      << dir.Read("spoken");
  EXPECT_FALSE(Heard(dir, "Len: 0K")) << dir.Read("spoken");
  EXPECT_TRUE(Heard(dir, "question mark")) << dir.Read("spoken");
}

}  // namespace
}  // namespace paglet::test
