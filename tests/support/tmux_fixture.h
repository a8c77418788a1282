#pragma once
// The fixture of the end-to-end tests: the real program in a real terminal,
// skipped where the program is not built or tmux is missing. The test
// target defines PAGLET_BINARY, the program's path.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/tmux.h"

namespace paglet::test {

class BinaryInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(PAGLET_BINARY)) GTEST_SKIP() << "paglet is not built";
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  }

  // Returns the program's path, quoted for the shell.
  static std::string Paglet() { return ShellQuote(PAGLET_BINARY); }
};

}  // namespace paglet::test
