#include <gtest/gtest.h>

#include <string>

#include "fileio/channels_fixture.h"
#include "support/compressed.h"

namespace paglet::test {
namespace {

// This is more than one read of the file and one piece of decoded text.
std::string LongText() {
  std::string text;
  for (int i = 1; text.size() < 400 * 1024; ++i) text += "line " + std::to_string(i * 7919) + "\n";
  return text;
}

std::string Name(Compression format) { return "TEXT." + std::string(CompressionName(format)); }

class CompressedInputTest : public ChannelsTest {
 protected:
  // Returns the whole text the channel gives once its input has ended.
  std::string WholeText(int channel) {
    EXPECT_TRUE(Note(files.WaitForInputEnd(channel, [] { return false; })));
    std::string text(static_cast<std::size_t>(Note(files.Length(channel))), '\0');
    EXPECT_EQ(Note(files.ReadAt(channel, 0, text)), text.size());
    return text;
  }
};

TEST_F(CompressedInputTest, EachFormatReadsAsTheTextOfAllItsStreams) {
  const std::string first = LongText();
  const std::string second = "the second stream\n";
  for (const Compression format : kCompressions) {
    dir.Write(Name(format), Compressed(format, first) + Compressed(format, second));
    Note(files.Open(Name(format), 1, OpenMode::Input));
    EXPECT_EQ(WholeText(1), first + second) << Name(format);
    EXPECT_EQ(files.DamagedCompression(1), Compression::None);
    Note(files.Close(1));
  }
  EXPECT_TRUE(Raised().empty());
}

// The text stops where the data stops making sense; what came before it
// stays readable and nothing is raised: the viewer says so at the end.
TEST_F(CompressedInputTest, DamagedDataEndsTheTextWithWhatCameBeforeIt) {
  const std::string first = LongText();
  const std::string second = LongText();
  for (const Compression format : kCompressions) {
    const std::string whole = Compressed(format, second);
    // A changed byte may give wrong text before a check finds it (gzip's
    // CRC comes at the member's end), as the formats' own tools give it too.
    const struct {
      const char* what;
      std::string after;
      bool textTrue;
    } damages[] = {
        {"cut off", whole.substr(0, whole.size() / 2), true},
        {"not a stream", "these bytes are no compressed data", true},
        {"a byte changed", whole.substr(0, 40) + '\x55' + whole.substr(41), false},
    };
    for (const auto& damage : damages) {
      dir.Write(Name(format), Compressed(format, first) + damage.after);
      Note(files.Open(Name(format), 1, OpenMode::Input));
      const std::string text = WholeText(1);
      EXPECT_EQ(text.substr(0, first.size()), first) << Name(format) << ", " << damage.what;
      EXPECT_LT(text.size(), first.size() + second.size()) << Name(format) << ", " << damage.what;
      if (damage.textTrue) {
        EXPECT_EQ(second.substr(0, text.size() - first.size()), text.substr(first.size()));
      }
      EXPECT_EQ(files.DamagedCompression(1), format) << Name(format) << ", " << damage.what;
      Note(files.Close(1));
    }
  }
  EXPECT_TRUE(Raised().empty());
}

TEST_F(CompressedInputTest, StoredInputIsTheFileItselfAndAChangedFileIsDecodedAgain) {
  const std::string stored = Compressed(Compression::Gzip, "before\n");
  dir.Write("NOTES.GZ", stored);
  Note(files.OpenStored("NOTES.GZ", 1));
  EXPECT_EQ(Note(files.ReadBytes(1, 1000)), stored);
  Note(files.Close(1));
  Note(files.Open("NOTES.GZ", 1, OpenMode::Input));
  EXPECT_EQ(WholeText(1), "before\n");
  Note(files.Close(1));

  dir.Write("NOTES.GZ", Compressed(Compression::Gzip, "after an edit\n"));
  Note(files.Open("NOTES.GZ", 1, OpenMode::Input));
  EXPECT_EQ(WholeText(1), "after an edit\n");
  EXPECT_TRUE(Raised().empty());
}

// Only a whole magic number makes a file compressed: text that begins like
// one is text.
TEST_F(CompressedInputTest, TextThatBeginsLikeAMagicNumberIsText) {
  for (const std::string& text : {std::string("BZh9 is how a bzip2 file begins\n"),
                                  std::string("\x1f", 1), std::string("\x28\xb5\x2f", 3)}) {
    dir.Write("PLAIN.TXT", text);
    Note(files.Open("PLAIN.TXT", 1, OpenMode::Input));
    EXPECT_FALSE(files.StillArriving(1));
    EXPECT_EQ(Note(files.ReadBytes(1, 100)), text);
    Note(files.Close(1));
  }
}

}  // namespace
}  // namespace paglet::test
