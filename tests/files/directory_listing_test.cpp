#include "files/directory_listing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dos/dos_names.h"
#include "support/harness.h"
#include "support/keys.h"

namespace paglet {
namespace {

using namespace test::keys;

using test::Harness;

constexpr const char* kPrompt = "Enter pathname of file to print:";

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Types "?" at the prompt, `answer` at the listing's, then `keys`. The
// default options, "-d", turn per-character output off.
void ListFromPrompt(Harness& h, const std::string& answer, std::initializer_list<Key> keys,
                    const std::string& options = "-d") {
  h.keys.Type(options.empty() ? "?" : options + " ");
  if (!options.empty()) {
    h.keys.Press(kEnter);  // The options alone bring the prompt back.
    h.keys.Type("?");
  }
  h.keys.Press(kEnter);
  h.keys.Type(answer);
  h.keys.Press(kEnter);
  for (const Key k : keys) h.keys.Press(k);
  h.Run("");
}

std::string Heading(const Harness& h) { return Trimmed(h.Row(1)); }

TEST(DirectoryListingTest, WhatIsTypedBecomesTheSpecificationOnTheHeading) {
  // The current folder's own DOS path stands in front where "@" stands.
  const struct {
    const char* answer;
    std::string heading;
  } cases[] = {
      {"", " @*.*"},          {"*.TXT", " @*.TXT"},
      {"SUB", " SUB\\*.*"},  // A bare name is a folder.
      {"sub\\", " sub\\*.*"}, {"C:", " C:*.*"},
      {"   ", " \\*.*"},  // Blanks alone list the root of the drive.
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    Harness h;
    h.dir.Write("A.TXT", "a\n");
    std::filesystem::create_directory(h.dir.path() / "SUB");
    h.dir.Write("SUB/B.TXT", "b\n");
    // The host's own root may hold no ordinary file to list: the drive's
    // root is the test's folder for the case that lists it.
    if (std::string_view(c.answer).find_first_not_of(' ') == std::string_view::npos &&
        *c.answer != '\0')
      h.host.drives[kDriveC] = h.dir.path().string();
    ListFromPrompt(h, c.answer, {});
    std::string heading = c.heading;
    if (const std::size_t at = heading.find('@'); at != std::string::npos) {
      heading.replace(at, 1, h.dir.DosPath());
    }
    EXPECT_EQ(Heading(h), heading);
    EXPECT_EQ(h.At(1, 1).attr, kReverseVideo);
  }
}

TEST(DirectoryListingTest, OnlyOrdinaryVisibleFilesAreListedFiveToARow) {
  Harness h;
  for (const char* name : {"E.TXT", "A.TXT", "C.TXT", "B.TXT", "D.TXT", "F.TXT", ".hidden"}) {
    h.dir.Write(name, "x\n");
  }
  std::filesystem::create_directory(h.dir.path() / "FOLDER");
  ListFromPrompt(h, "", {});
  EXPECT_EQ(Trimmed(h.Row(2)), std::string("A.TXT") + std::string(10, ' ') + "B.TXT" +
                                   std::string(10, ' ') + "C.TXT" + std::string(10, ' ') + "D.TXT" +
                                   std::string(10, ' ') + "E.TXT");
  EXPECT_EQ(Trimmed(h.Row(3)), "F.TXT");
  EXPECT_EQ(h.At(2, 1).attr, 14);
  EXPECT_EQ(Trimmed(h.Row(24)).substr(23), "Press cursor arrows or <ENTER>.");
}

TEST(DirectoryListingTest, APickedNameIsViewedWithItsFolder) {
  Harness h;
  std::filesystem::create_directory(h.dir.path() / "SUB");
  h.dir.Write("SUB/A.TXT", "first\n");
  h.dir.Write("SUB/B.TXT", "second\n");
  ListFromPrompt(h, "sub", {keys::kRight, kEnter});
  EXPECT_EQ(h.paglet->program.fileSpec, "sub\\B.TXT");
  EXPECT_EQ(h.Row(2).substr(0, 6), "second");
}

// Names the host holds that 8.3 cannot are shown by their aliases, and
// open.
TEST(DirectoryListingTest, LongAndInvalidNamesAppearAsAliasesAndOpen) {
  Harness h;
  h.dir.Write("a long name.text", "long\n");
  h.dir.Write("bad\xff.txt", "bad\n");
  ListFromPrompt(h, "", {});
  const std::string shown = h.Row(2);
  EXPECT_EQ(shown.substr(0, 12), "ALONGN~1.TEX");
  EXPECT_EQ(shown.substr(15, 3), "BAD");

  for (const int pick : {0, 1}) {
    Harness view;
    view.dir.Write("a long name.text", "long\n");
    view.dir.Write("bad\xff.txt", "bad\n");
    if (pick == 1) {
      ListFromPrompt(view, "", {keys::kRight, kEnter});
      EXPECT_EQ(view.Row(2).substr(0, 3), "bad");
    } else {
      ListFromPrompt(view, "", {kEnter});
      EXPECT_EQ(view.Row(2).substr(0, 4), "long");
    }
  }
}

TEST(DirectoryListingTest, NothingMatchedAsksForTheFolderAgain) {
  for (const char* answer : {"NOSUCH", "*.XYZ", "OLD.DIR", "B:"}) {
    SCOPED_TRACE(answer);
    Harness h;
    std::filesystem::create_directory(h.dir.path() / "OLD.DIR");
    h.dir.Write("OLD.DIR/A.TXT", "a\n");
    ListFromPrompt(h, answer, {kEnter});
    // After "File not found." and a key, the listing's own prompt is back.
    EXPECT_EQ(Trimmed(h.Row(12)).substr(27), "Enter directory to list:");
    EXPECT_EQ(h.keys.tones.size(), 1u);
  }
}

TEST(DirectoryListingTest, PagesHold110NamesAndAFullLastPageEndsTheListing) {
  const struct {
    int count;
    bool secondPage;
  } cases[] = {{110, false}, {111, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    Harness h;
    for (int i = 0; i < c.count; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "F%03d.TXT", i);
      h.dir.Write(name, "x\n");
    }
    ListFromPrompt(h, "", {Char(' ')});
    if (c.secondPage) {
      EXPECT_EQ(Trimmed(h.Row(2)), "F110.TXT");
      EXPECT_EQ(Trimmed(h.Row(24)).substr(23), "Press cursor arrows or <ENTER>.");
    } else {
      // Continuing past a full last page leads back to the file-name prompt.
      EXPECT_TRUE(h.RowTrimmed(1).starts_with(kPrompt));
    }
  }
  Harness full;
  for (int i = 0; i < 110; ++i) full.dir.Write("F" + std::to_string(1000 + i) + ".TXT", "x\n");
  ListFromPrompt(full, "", {});
  EXPECT_EQ(Trimmed(full.Row(23)).substr(60), "F1109.TXT");
  EXPECT_EQ(Trimmed(full.Row(24)).substr(9),
            "Press cursor arrows or <ENTER> or any other key to continue.");
}

TEST(DirectoryListingTest, EscapeWhileNamesAreWrittenStopsAndOffersWhatIsShown) {
  Harness h;
  for (int i = 0; i < 50; ++i) h.dir.Write("F" + std::to_string(1000 + i) + ".TXT", "x\n");
  h.keys.Type("?");
  h.keys.Press(kEnter);
  h.keys.Press(kEnter);
  // A key typed ahead is seen by the poll after the second name, with
  // output written cell by cell (option D off).
  h.keys.TypeAhead(kEscape);
  h.Run("");
  EXPECT_EQ(Trimmed(h.Row(2)), "F1000.TXT");
  EXPECT_EQ(Trimmed(h.Row(24)).substr(23), "Press cursor arrows or <ENTER>.");
}

TEST(DirectoryListingTest, TenThousandNamesArePaged) {
  Harness h;
  for (int i = 0; i < 10'000; ++i) h.dir.Write("F" + std::to_string(10'000 + i) + ".TXT", "");
  ListFromPrompt(h, "", {Char(' '), Char(' '), keys::kEnd, kEnter});
  EXPECT_EQ(h.paglet->program.fileSpec, h.dir.DosPath() + "F10329.TXT");
}

}  // namespace
}  // namespace paglet
