// PAGLET heard through a speech command, in a real terminal.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <memory>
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

  // Starts PAGLET on notes.txt with `speaker` as its speech command.
  std::unique_ptr<TmuxSession> Start(const std::string& speaker) const {
    return std::make_unique<TmuxSession>("cd " + ShellQuote(dir.path().string()) + "; " +
                                             ShellQuote(PAGLET_BINARY) +
                                             " notes.txt; exec sleep 60",
                                         TmuxOptions{80, 25, {"PAGLET_SPEECH=" + speaker}});
  }

  TempDir dir;
};

TEST_F(Speaking, AKeyPressSilencesTheRestOfThePage) {
  // The speaker is slow enough that a page takes seconds to say.
  auto tmux = Start(
      "while IFS= read -r line; do sleep 0.2; printf '%s\\n' \"$line\" >> spoken; "
      "done");
  ASSERT_TRUE(tmux->WaitForRow(25, " Page: 1")) << tmux->Screen();
  ASSERT_TRUE(Eventually([&] { return Heard(dir, "Line 1"); })) << dir.Read("spoken");
  tmux->SendKey("NPage");
  ASSERT_TRUE(Eventually([&] { return Heard(dir, "Line 25"); })) << dir.Read("spoken");
  const std::vector<std::string> spoken = SpokenLines(dir);
  // Line 1, perhaps the line being said at the key press, comes just before
  // page 2.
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
  tmux->SendText("i?");  // The key line comes straight after the status's first item.
  ASSERT_TRUE(Eventually([&] { return Heard(dir, "page up"); }, std::chrono::seconds(15)))
      << dir.Read("spoken");
  EXPECT_FALSE(Heard(dir, "Len: 0K")) << dir.Read("spoken");
  EXPECT_TRUE(Heard(dir, "question mark")) << dir.Read("spoken");
}

// A listener on their own, from start-up to a search and back: every
// utterance exactly, in order. Each key goes only once the one before it
// has been heard whole, since a key cuts what is still unsaid.
TEST_F(Speaking, AListenerHearsThePromptTheirTypingThePageAndASearch) {
  std::string text;
  for (int i = 1; i <= 30; ++i) text += "Line " + std::to_string(i) + "\n";
  dir.Write("notes.txt", text);
  auto tmux = std::make_unique<TmuxSession>("cd " + ShellQuote(dir.path().string()) + "; " +
                                                ShellQuote(PAGLET_BINARY) +
                                                "; echo PAGLET-GONE; exec sleep 60",
                                            TmuxOptions{80, 25, {"PAGLET_SPEECH=cat >> spoken"}});
  const auto lines = [](int first, int last) {
    std::vector<std::string> heard;
    for (int i = first; i <= last; ++i) heard.push_back("Line " + std::to_string(i));
    return heard;
  };
  struct Step {
    std::string key;  // The key in tmux's name; empty when the step only listens.
    std::vector<std::string> heard;
  };
  std::vector<Step> steps = {
      {"",
       {"PAGLET - Version 2.72", "Press H while viewing for help.",
        "Enter \"?\" to display a directory listing.", "Enter pathname of file to print:"}},
  };
  for (const char c : std::string("notes.txt")) steps.push_back({std::string(1, c), {{c}}});
  steps.push_back(
      {"Enter",
       {"? <> . 1-9 B C D E F H I L N O P R S T ^PU ^PD End Home PD PU", "File:  NOTES.TXT"}});
  steps.push_back({"", lines(1, 23)});
  steps.push_back({"", {"<More>"}});
  steps.push_back({">",
                   {"Finding end of file..." + std::to_string(text.size()) + " bytes", "Searching",
                    "Enter search string:"}});
  steps.push_back({"2", {"2"}});
  steps.push_back({"7", {"7"}});
  steps.push_back({"Enter", {"Case sensitive? N"}});
  steps.push_back({"Enter", lines(24, 30)});
  steps.push_back({"", {"<End of File>"}});
  steps.push_back({"Escape",
                   {"Enter \"?\" to display a directory listing.",
                    "Enter pathname of file to print: NOTES.TXT"}});

  std::vector<std::string> expected;
  for (const Step& step : steps) {
    if (!step.key.empty()) tmux->SendKey(step.key);
    expected.insert(expected.end(), step.heard.begin(), step.heard.end());
    ASSERT_TRUE(Eventually([&] {
      const std::vector<std::string> heard = SpokenLines(dir);
      return heard.size() >= expected.size() &&
             std::equal(expected.begin(), expected.end(), heard.begin());
    })) << "expected up to \""
        << expected.back() << "\", heard:\n"
        << dir.Read("spoken");
  }
  tmux->SendKey("Escape");
  ASSERT_TRUE(tmux->WaitForText("PAGLET-GONE")) << tmux->Screen();
  EXPECT_EQ(SpokenLines(dir), expected);
}

}  // namespace
}  // namespace paglet::test
