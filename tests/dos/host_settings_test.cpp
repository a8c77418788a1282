/*
 * Checks how environment variables turn into a HostSettings value, without changing the real
 * environment of the process. Each test lists its variables in a map, and From wraps that map as
 * the lookup function given to HostSettingsFromEnvironment. A variable that a map leaves out reads
 * as unset, so a case rests on what it lists and, for the printer fallback, on a real folder named
 * in PATH.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <string>

#include "dos/host_settings.h"
#include "support/temp_dir.h"

namespace paglet::test {
namespace {

// The lookup keeps a missing variable (nullopt) apart from one set to an empty string; PAGLET_LPT1
// gives different results for the two. The map is captured by reference, so the lookup must not be
// used after this call returns.
HostSettings From(const std::map<std::string, std::string>& environment) {
  return HostSettingsFromEnvironment("/usr/share/paglet",
                                     [&](const std::string& name) -> std::optional<std::string> {
                                       const auto found = environment.find(name);
                                       if (found == environment.end()) return std::nullopt;
                                       return found->second;
                                     });
}

TEST(HostSettings, DrivesPrintersAndTheRest) {
  const HostSettings host = From({{"PAGLET_DRIVE_D", "/srv/d"},
                                  {"PAGLET_DRIVE_Z", "/z"},
                                  {"PAGLET_LPT2", "/tmp/p"},
                                  {"PAGLET_COM1", "|cat"},
                                  {"COMSPEC", "/bin/bash"},
                                  {"SHELL", "/bin/zsh"},
                                  {"PAGLET_DATA_DIR", "/data"},
                                  {"PAGLET_SPEECH", "espeak-ng"},
                                  {"NO_COLOR", "1"},
                                  {"PATH", ""}});
  // Drives count from A = 0, so C is 2, D is 3 and Z is 25. C is "/" although no variable here
  // sets it.
  EXPECT_EQ(host.drives[2], "/");
  EXPECT_EQ(host.drives[3], "/srv/d");
  EXPECT_EQ(host.drives[25], "/z");
  EXPECT_EQ(host.drives[0], std::nullopt);
  EXPECT_EQ(host.lpt1, "");
  EXPECT_EQ(host.lpt2, "/tmp/p");
  EXPECT_EQ(host.com1, "|cat");
  EXPECT_EQ(host.comspec, "/bin/bash");
  EXPECT_EQ(host.shell, "/bin/zsh");
  EXPECT_EQ(host.dataDir, "/data");
  EXPECT_EQ(host.speech, "espeak-ng");
  EXPECT_TRUE(host.noColor);
}

// VISUAL comes first, as shells and mail readers take it; an empty one is
// unset.
TEST(HostSettings, TheEditorIsVisualThenEditor) {
  const struct {
    std::map<std::string, std::string> environment;
    std::string editor;
  } cases[] = {
      {{{"VISUAL", "vim"}, {"EDITOR", "ed"}}, "vim"},
      {{{"EDITOR", "nano -w"}}, "nano -w"},
      {{{"VISUAL", ""}, {"EDITOR", "ed"}}, "ed"},
      {{}, ""},
  };
  // The value is taken whole, arguments included: "nano -w" is not cut at the blank.
  for (const auto& c : cases) EXPECT_EQ(From(c.environment).editor, c.editor);
}

TEST(HostSettings, Defaults) {
  // An empty value counts as unset for both of these, unlike PAGLET_LPT1, where it overrides the
  // fallback.
  const HostSettings host = From({{"NO_COLOR", ""}, {"PAGLET_DRIVE_A", ""}});
  EXPECT_EQ(host.drives[2], "/");
  EXPECT_EQ(host.drives[0], std::nullopt);
  EXPECT_EQ(host.dataDir, "/usr/share/paglet");
  EXPECT_FALSE(host.noColor);
}

TEST(HostSettings, Lpt1FallsBackToLpWhenItIsOnPath) {
  TempDir bin;
  const std::string lp = bin.Write("lp", "#!/bin/sh\n").string();
  chmod(lp.c_str(), 0755);
  // "/nowhere" stands first, so the search has to go on to the second entry of PATH. The result is
  // a pipe to the command, "|lp", not the path of the file found.
  EXPECT_EQ(From({{"PATH", "/nowhere:" + bin.path().string()}}).lpt1, "|lp");
  EXPECT_EQ(From({{"PATH", "/nowhere"}}).lpt1, "");
  EXPECT_EQ(From({{"PATH", bin.path().string()}, {"PAGLET_LPT1", "/dev/usb/lp0"}}).lpt1,
            "/dev/usb/lp0");
  // Set to nothing, it says the user wants no printer there.
  EXPECT_EQ(From({{"PATH", bin.path().string()}, {"PAGLET_LPT1", ""}}).lpt1, "");
}

TEST(HostSettings, EncodingIsAutoUnlessForced) {
  const struct {
    const char* value;
    EncodingChoice choice;
  } cases[] = {
      {"cp437", EncodingChoice::Cp437}, {"CP437", EncodingChoice::Cp437},
      {"utf-8", EncodingChoice::Utf8},  {"UTF-8", EncodingChoice::Utf8},
      {"utf8", EncodingChoice::Utf8},   {"auto", EncodingChoice::Auto},
      {"", EncodingChoice::Auto},       {"latin1", EncodingChoice::Auto},
  };
  // Case does not matter, and "utf8" works without its hyphen. An unknown value such as "latin1"
  // falls back to Auto.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(From({{"PAGLET_ENCODING", c.value}}).encoding, c.choice);
  }
  EXPECT_EQ(From({}).encoding, EncodingChoice::Auto);
}

TEST(HostSettings, FormattingIsAutoUnlessForced) {
  const struct {
    const char* value;
    FormattingChoice choice;
  } cases[] = {
      {"on", FormattingChoice::On},     {"ON", FormattingChoice::On},
      {"off", FormattingChoice::Off},   {"Off", FormattingChoice::Off},
      {"auto", FormattingChoice::Auto}, {"yes", FormattingChoice::Auto},
  };
  // Only the words on and off force a choice; "yes" is not taken as on.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(From({{"PAGLET_FORMATTING", c.value}}).formatting, c.choice);
  }
  EXPECT_EQ(From({}).formatting, FormattingChoice::Auto);
}

}  // namespace
}  // namespace paglet::test
