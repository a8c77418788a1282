/*
 * Checks that CopyToOutput writes the named files one after another, compressed ones as their
 * text, and tells of damage in its status. CopyOf hands it a real file as the output descriptor
 * and reads that file back. The tests then compare both the bytes and the status.
 */
#include "launcher/host_streams.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <string>

#include "support/compressed.h"
#include "support/temp_dir.h"

namespace paglet {
namespace {

using test::Compressed;

// What CopyToOutput writes for `names`, and its status.
struct Copied {
  std::string text;
  int status = 0;
};

Copied CopyOf(const test::TempDir& dir, const std::vector<std::string>& names) {
  const std::string out = (dir.path() / "out").string();
  // O_TRUNC empties the output, since one test calls this once per format in the same folder.
  const UniqueFd fd(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  Copied copied;
  copied.status = CopyToOutput(names, fd.get());
  copied.text = dir.Read("out");
  return copied;
}

// A named compressed file gives its text, as its format's own tool would.
TEST(CopyToOutputTest, ACompressedFileIsCopiedAsItsText) {
  const test::TempDir dir;
  for (const Compression format : test::kCompressions) {
    const std::string name = (dir.path() / "notes").string();
    // Two compressed streams joined in one file must both come out, under a name without a suffix.
    dir.Write("notes", Compressed(format, "one\n") + Compressed(format, "two\n"));
    dir.Write("plain", "plain\n");
    const Copied copied = CopyOf(dir, {name, (dir.path() / "plain").string()});
    EXPECT_EQ(copied.text, "one\ntwo\nplain\n") << CompressionName(format);
    EXPECT_EQ(copied.status, 0);
  }
}

TEST(CopyToOutputTest, DamagedDataCopiesWhatCameBeforeItAndFails) {
  const test::TempDir dir;
  dir.Write("cut.xz", Compressed(Compression::Xz, "whole\n") + "garbage");
  dir.Write("after", "after\n");
  const Copied copied =
      CopyOf(dir, {(dir.path() / "cut.xz").string(), (dir.path() / "after").string()});
  EXPECT_EQ(copied.text, "whole\nafter\n");
  // The failure is remembered although the file after it was copied whole.
  EXPECT_EQ(copied.status, 1);
}

}  // namespace
}  // namespace paglet
