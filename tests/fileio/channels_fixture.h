#pragma once
// Channels over a real temporary folder, with every failure they report
// recorded where a step would raise it.

#include <gtest/gtest.h>

#include <optional>
#include <utility>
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

  // Returns the failures reported since the last call.
  std::vector<Failure> Raised() { return std::exchange(raised, {}); }

  // Takes an operation's outcome as a step does: its failure is noted, and
  // its value is the one the channel gave beside it.
  template <typename T>
  T Note(Outcome<T> outcome) {
    Note(outcome.failure);
    return std::move(outcome.value);
  }
  void Note(std::optional<Failure> failure) {
    if (failure) raised.push_back(*failure);
  }

  TempDir dir;
  ChangeDir cwd{dir.path()};
  Dos dos{Host()};
  std::vector<Failure> raised;
  Channels files{dos};
};

}  // namespace paglet::test
