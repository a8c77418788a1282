#pragma once
// A DOS over a real temporary folder, which is the current directory, with
// drive D: behind its folder "sub".

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dos/dos.h"
#include "support/temp_dir.h"

namespace paglet::test {

class DosTest : public ::testing::Test {
 protected:
  HostSettings Host() const {
    HostSettings host;
    host.drives[2] = "/";
    host.drives[3] = (dir.path() / "sub").string();
    return host;
  }

  std::string HostPath(const std::string& relative) const {
    return (dir.path() / relative).string();
  }

  TempDir dir;
  ChangeDir cwd{dir.path()};
  Dos dos{Host()};
};

}  // namespace paglet::test
