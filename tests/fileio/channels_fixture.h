#pragma once
// Channels over a real temporary folder, with every raised failure recorded
// instead of handed to a trap.

#include <gtest/gtest.h>

#include <vector>

#include "dos/dos.h"
#include "fileio/channels.h"
#include "support/temp_dir.h"

namespace paglet::test {

class ChannelsTest : public ::testing::Test {
 protected:
  static HostSettings Host() {
    HostSettings host;
    host.drives[2] = "/";
    return host;
  }

  // The failures raised since the last call.
  std::vector<int> Raised() { return std::exchange(raised, {}); }

  TempDir dir;
  ChangeDir cwd{dir.path()};
  Dos dos{Host()};
  std::vector<int> raised;
  Channels files{dos, [this](int code) { raised.push_back(code); }};
};

}  // namespace paglet::test
