#include "files/dos_options.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "program/make_paglet.h"
#include "program/step_loop.h"
#include "scripted/screen_reader.h"
#include "support/harness.h"
#include "support/keys.h"

namespace paglet {
namespace {

using namespace test::keys;

using test::Harness;

constexpr const char* kPrompt = "Enter pathname of file to print:";

bool AtThePrompt(const Harness& h) { return h.RowTrimmed(1).starts_with(kPrompt); }

bool ScreenHas(const Harness& h, const std::string& text) {
  for (int row = 1; row <= 25; ++row) {
    if (h.Row(row).find(text) != std::string::npos) return true;
  }
  return false;
}

// Gives what a row holds inside the dialog box, columns 21-58, with the
// blanks after it trimmed.
std::string BoxRow(const Harness& h, int row) {
  std::string text = h.Row(row).substr(20, 38);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

std::string Lines(int n) {
  std::string text;
  for (int i = 1; i <= n; ++i) text += "line " + std::to_string(i) + "\n";
  return text;
}

struct DialogTest : ::testing::Test {
  // Views NOTES.TXT, opens the dialog with O and types `keys` one at each wait.
  void Open(const std::vector<Key>& keys, const std::string& name = "NOTES.TXT") {
    if (!std::filesystem::exists(h.dir.path() / name)) h.dir.Write(name, Lines(3));
    h.keys.Press(Char('O'));
    for (const Key k : keys) h.keys.Press(k);
    h.Run(name);
  }
  Harness h;
};

TEST_F(DialogTest, TheMenuStandsInItsBoxOverTheDimmedPageInEachDisplaysColours) {
  const struct {
    const char* options;
    bool monochrome;
    std::uint8_t dimmed, frame, captionHot, promptHot;
  } cases[] = {
      {"", false, 0x08, 0x04, 14, 14},
      {"-w ", false, 0x07, 0x07, 112, 15},  // This is forced monochrome on a colour display.
      {"", true, 0x05, 0x07, 112, 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.monochrome ? "monochrome" : c.options);
    Harness run;
    if (c.monochrome) run.pc.video.mode = kMonochromeTextMode;
    run.dir.Write("NOTES.TXT", Lines(3));
    run.keys.Press(Char('O'));
    run.Run(std::string(c.options) + "NOTES.TXT");
    EXPECT_EQ(run.Row(8).substr(19, 40), "\xDA" + std::string(38, '\xC4') + "\xBF");
    EXPECT_EQ(run.At(8, 20).attr, c.frame);
    EXPECT_EQ(run.Row(10).substr(33, 13), " Dos Options ");
    EXPECT_EQ(run.At(10, 34).attr, 112);
    const char* captions[] = {"Copy this file",   "Delete this file", "directory Listing",
                              "Rename this file", "Shell to dos",     "program Version"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(BoxRow(run, 12 + i), captions[i]);
    EXPECT_EQ(run.At(12, 33).attr, c.captionHot);  // This is the C of "Copy".
    EXPECT_EQ(run.At(12, 34).attr, 7);
    EXPECT_EQ(run.Row(19).substr(32, 14), "(C/D/L/R/S/V):");
    EXPECT_EQ(run.At(19, 34).attr, c.promptHot);
    EXPECT_EQ(run.At(19, 35).attr, c.frame);
    // The page is dimmed outside the box; the key line is blank.
    EXPECT_EQ(run.Row(2).substr(0, 6), "line 1");
    EXPECT_EQ(run.At(2, 1).attr, c.dimmed);
    EXPECT_EQ(run.Row(1).substr(1, std::string(kKeyLine).size()),
              std::string(std::string(kKeyLine).size(), ' '));
  }
}

TEST_F(DialogTest, EscapeClosesItAndTheSamePageIsShownWithTheKeyLineBack) {
  Open({kEscape});
  EXPECT_EQ(h.Row(1).substr(1, 5), "? <> ");
  EXPECT_EQ(h.Row(2).substr(0, 6), "line 1");
  EXPECT_EQ(h.At(2, 1).attr, 5);
  EXPECT_EQ(h.Row(25).substr(46, 9), "NOTES.TXT");
}

TEST_F(DialogTest, VersionShowsOncePerOpening) {
  Open({Char('v'), kEnter, Char('V')});
  EXPECT_EQ(BoxRow(h, 11), "");
  EXPECT_EQ(BoxRow(h, 18), "Press any key to continue.");

  Harness first;
  first.dir.Write("NOTES.TXT", Lines(3));
  first.keys.Press(Char('O'));
  first.keys.Press(Char('V'));
  first.Run("NOTES.TXT");
  EXPECT_EQ(BoxRow(first, 11), "PAGLET - Version 2.72");
}

// The copy's rows as they stood when its closing beep sounded.
struct CopyWatcher : ScriptedBackend {
  void Tone(int frequency_hz, double ticks) override {
    ScriptedBackend::Tone(frequency_hz, ticks);
    if (video != nullptr) {
      shown.clear();
      for (int row = 13; row <= 16; ++row) shown.push_back(RowText(*video, row));
    }
  }
  void Attach(const Video& attached) override { video = &attached; }
  const Video* video = nullptr;
  std::vector<std::string> shown;
};

TEST(CopyLabelTest, TheCopyNamesBothFilesAndTheSourceLength) {
  const struct {
    std::string bytes;
    const char* label;
    const char* source;
    const char* copying;  // It is centred on row 13.
  } cases[] = {
      {std::string(1234, 'x'), "Length:  1234  ", "NOTES.TXT", "Copying \"NOTES.TXT\""},
      {"", "Length:  0  ", "NOTES.TXT", "Copying \"NOTES.TXT\""},
      // The name is shortened in the middle to stay in the box.
      {"x", "Length:  1  ", "SUBFOLDER\\DEEPER\\DEEPEST\\NOTES.TXT",
       "Copying \"SUBFOLDER\\DE...T\\NOTES.TXT\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    test::TempDir dir;
    test::ChangeDir cwd{dir.path()};
    std::filesystem::create_directories(dir.path() / "SUBFOLDER/DEEPER/DEEPEST");
    std::string hostName = c.source;
    std::replace(hostName.begin(), hostName.end(), '\\', '/');
    dir.Write(hostName, c.bytes);
    CopyWatcher watcher;
    Pc pc{watcher};
    HostSettings host;
    host.drives[2].emplace(1, '/');
    watcher.Press(Char('O'));
    watcher.Press(Char('C'));
    watcher.Type("copy.txt");
    watcher.Press(kEnter);
    RunPaglet(*MakePaglet(pc, host, c.source));
    ASSERT_EQ(watcher.shown.size(), 4u);
    const std::string label = c.label;
    EXPECT_EQ(watcher.shown[3].substr(33, label.size() + 1), label + " ");
    const std::string copying = c.copying;
    EXPECT_EQ(watcher.shown[0].substr(static_cast<std::size_t>(CentredColumn(copying) - 1),
                                      copying.size()),
              copying);
    EXPECT_EQ(watcher.shown[1].substr(32, 14), " as \"copy.txt\"");
    EXPECT_EQ(dir.Read("copy.txt"), c.bytes);
  }
}

TEST_F(DialogTest, CopyIsByteForByteAcrossRoundsAndShowsTheLength) {
  std::string bytes;
  for (int i = 0; i < 100'000; ++i) bytes += static_cast<char>(i % 251);
  bytes[10] = 26;  // Ctrl+Z ends text, not a copy.
  bytes[11] = 0;
  h.dir.Write("NOTES.TXT", bytes);
  h.keys.Press(Char('O'));
  h.keys.Press(Char('c'));
  h.keys.Type("COPY.TXT");
  h.keys.Press(kEnter);
  h.Run("NOTES.TXT");
  EXPECT_EQ(h.dir.Read("COPY.TXT"), bytes);
  // The menu is back afterwards.
  EXPECT_EQ(BoxRow(h, 19), "(C/D/L/R/S/V):");

  Harness empty;
  empty.dir.Write("E.TXT", "");
  empty.keys.Press(Char('O'));
  empty.keys.Press(Char('C'));
  empty.keys.Type("F.TXT");
  empty.keys.Press(kEnter);
  empty.Run("E.TXT");
  EXPECT_TRUE(std::filesystem::exists(empty.dir.path() / "F.TXT"));
  EXPECT_EQ(empty.dir.Read("F.TXT"), "");
}

// Another spelling of the viewed file would empty it before it is read.
TEST_F(DialogTest, CopyOntoTheViewedFileUnderAnyNameIsRefused) {
  const char* targets[] = {"NOTES.TXT", "  notes.txt ", ".\\NOTES.TXT",
                           "LINK.TXT",  "SYM.TXT",      "LONGNA~1.TXT"};
  for (const char* target : targets) {
    SCOPED_TRACE(target);
    Harness run;
    const std::string name =
        std::string(target) == "LONGNA~1.TXT" ? "longname text.txt" : "NOTES.TXT";
    run.dir.Write(name, Lines(3));
    std::filesystem::create_hard_link(run.dir.path() / name, run.dir.path() / "LINK.TXT");
    std::filesystem::create_symlink(run.dir.path() / name, run.dir.path() / "SYM.TXT");
    run.keys.Press(Char('O'));
    run.keys.Press(Char('C'));
    run.keys.Type(target);
    run.keys.Press(kEnter);
    run.Run(name == "NOTES.TXT" ? "NOTES.TXT" : "LONGNA~1.TXT");
    EXPECT_EQ(BoxRow(run, 14), "You can't copy a file onto itself.");
    EXPECT_EQ(run.dir.Read(name), Lines(3));
  }
}

TEST_F(DialogTest, CopyFailuresGoToTheTrapAndLeaveTheSourceAlone) {
  const struct {
    const char* target;
    const char* report;
  } cases[] = {
      {"SUB", "Disk Error  75"},    // This is a folder.
      {"SUB\\", "Disk Error  75"},  // It is not completed with the source's name.
      {"B:\\", "Disk Error  76"},   // This drive has no folder behind it.
      {"NO\\X.TXT", "Disk Error  76"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    Harness run;
    run.dir.Write("NOTES.TXT", Lines(3));
    std::filesystem::create_directory(run.dir.path() / "SUB");
    run.keys.Press(Char('O'));
    run.keys.Press(Char('C'));
    run.keys.Type(c.target);
    run.keys.Press(kEnter);
    run.Run("NOTES.TXT");
    EXPECT_TRUE(ScreenHas(run, c.report));
    EXPECT_EQ(run.dir.Read("NOTES.TXT"), Lines(3));
  }
}

// The host's file-size limit stands in for a full disk: the writes fail with
// the same host error class.
TEST_F(DialogTest, CopyOntoAFullDiskKeepsThePartialTargetAndReportsIt) {
  const std::string bytes(100'000, 'x');
  h.dir.Write("NOTES.TXT", bytes);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 50'000;
  setrlimit(RLIMIT_FSIZE, &small);
  h.keys.Press(Char('O'));
  h.keys.Press(Char('C'));
  h.keys.Type("COPY.TXT");
  h.keys.Press(kEnter);
  h.Run("NOTES.TXT");
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_TRUE(ScreenHas(h, "Disk Error  61"));
  EXPECT_EQ(h.dir.Read("COPY.TXT"), bytes.substr(0, 50'000));
  EXPECT_EQ(h.dir.Read("NOTES.TXT"), bytes);
  EXPECT_TRUE(h.paglet->trap.frames.empty());
}

// The field holds the "N" it shows: no key but a typed Y takes a "Y".
TEST_F(DialogTest, DeleteTakesOnlyATypedYes) {
  const struct {
    const char* name;
    std::vector<Key> answer;
    bool deleted;
  } cases[] = {{"Enter", {kEnter}, false},       {"N", {Char('N')}, false},
               {"x", {Char('x')}, false},        {"Escape", {kEscape}, false},
               {"Right arrow", {kRight}, false}, {"Ins, Enter", {kIns, kEnter}, false},
               {"y", {Char('y')}, true},         {"Y", {Char('Y')}, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness run;
    run.dir.Write("NOTES.TXT", Lines(3));
    run.keys.Press(Char('O'));
    run.keys.Press(Char('D'));
    for (const Key k : c.answer) run.keys.Press(k);
    run.Run("NOTES.TXT");
    EXPECT_EQ(std::filesystem::exists(run.dir.path() / "NOTES.TXT"), !c.deleted);
    if (c.deleted) {
      EXPECT_TRUE(AtThePrompt(run));
      EXPECT_EQ(run.paglet->program.fileSpec, "");
      EXPECT_EQ(run.Row(11).substr(29, 21), "PAGLET - Version 2.72");
    } else {
      EXPECT_EQ(run.dir.Read("NOTES.TXT"), Lines(3));
      EXPECT_EQ(BoxRow(run, 19), "(C/D/L/R/S/V):");
    }
  }
  Harness shown;
  shown.dir.Write("NOTES.TXT", Lines(3));
  shown.keys.Press(Char('O'));
  shown.keys.Press(Char('D'));
  shown.Run("NOTES.TXT");
  EXPECT_EQ(shown.Row(14).substr(23, 27), "Delete NOTES.TXT? (Y/N):  N");
}

// Nothing shows outside the box on the page beneath it: a row with the
// box's columns (20-59) taken out shows the dimmed page line there alone.
void ExpectNothingOutsideTheBox(const Harness& h) {
  for (int row = 8; row <= 21; ++row) {
    SCOPED_TRACE(row);
    std::string page = h.paglet->view.pageLines[static_cast<std::size_t>(row - 2)];
    page.resize(80, ' ');
    EXPECT_EQ(h.Row(row).substr(0, 19), page.substr(0, 19));
    EXPECT_EQ(h.Row(row).substr(59), page.substr(59));
  }
}

// "/body" and Enter are typed in one go at a page end, a search habit from
// other viewers: "/" speaks the key line, B toggles beeps, O opens the
// dialog and D asks to delete. The Y and Enter typed with them were never
// meant as the answer: only a key pressed once the question shows is one.
TEST_F(DialogTest, KeysTypedBeforeTheDeleteQuestionNeverAnswerIt) {
  const struct {
    const char* name;
    bool pressFirst;  // The "/" is pressed at the page end, the rest typed ahead.
    std::vector<Key> pressedAfter;
    bool deleted;
  } cases[] = {
      // Every key is kept while the page's ten lines are written.
      {"typed while the page is written", false, {}, false},
      {"typed at the page end", true, {}, false},
      {"then N pressed at the question", true, {Char('N')}, false},
      {"then Y pressed at the question", true, {Char('y')}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness run;
    const std::string text = Lines(10);
    run.dir.Write("NOTES.TXT", text);
    if (c.pressFirst) run.keys.Press(Char('/'));
    for (const char key : std::string(c.pressFirst ? "" : "/") + "body\r")
      run.keys.TypeAhead(Key::Character(key));
    for (const Key k : c.pressedAfter) run.keys.Press(k);
    run.Run("NOTES.TXT");
    if (c.deleted) {
      EXPECT_FALSE(std::filesystem::exists(run.dir.path() / "NOTES.TXT"));
      continue;
    }
    EXPECT_EQ(run.dir.Read("NOTES.TXT"), text);
    EXPECT_TRUE(c.pressedAfter.empty() || BoxRow(run, 19) == "(C/D/L/R/S/V):");
  }
}

// Long names are shortened in the middle; the notice under the version
// fits. Back at the menu after a copy, nothing of its texts is left.
TEST_F(DialogTest, EveryTextStaysInsideTheBox) {
  const struct {
    const char* name;
    std::vector<Key> keys;
    int row;
    const char* shown;  // With nullptr the menu is back.
  } cases[] = {
      {"delete", {Char('D')}, 14, "Delete SUBFOLD...ES.TXT? (Y/N):  N"},
      {"copy", {Char('C'), Char('X'), kEnter}, 19, nullptr},
      {"version", {Char('V')}, 12, "Press H while viewing for help."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness run;
    std::filesystem::create_directories(run.dir.path() / "SUBFOLDER/DEEPER/DEEPEST");
    // With lines as wide as the screen the rows beside the box are all page.
    std::string wide;
    for (int i = 0; i < 30; ++i) wide += std::string(80, static_cast<char>('a' + i % 26)) + "\n";
    run.dir.Write("SUBFOLDER/DEEPER/DEEPEST/NOTES.TXT", wide);
    run.keys.Press(Char('O'));
    for (const Key k : c.keys) run.keys.Press(k);
    run.Run("SUBFOLDER\\DEEPER\\DEEPEST\\NOTES.TXT");
    EXPECT_EQ(BoxRow(run, c.row), c.shown != nullptr ? c.shown : "(C/D/L/R/S/V):");
    ExpectNothingOutsideTheBox(run);
  }
}

// A command processor of our own: a script that does `body` and ends.
std::string Script(const Harness& h, const std::string& name, const std::string& body) {
  const std::filesystem::path path = h.dir.Write(name, "#!/bin/sh\n" + body + "\n");
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  return path.string();
}

TEST_F(DialogTest, TheShellRunsAndTheDialogComesBackOverTheDimmedPage) {
  h.host.comspec = Script(h, "shell.sh", "echo ran > ran.txt");
  Open({Char('S')});
  EXPECT_EQ(h.dir.Read("ran.txt"), "ran\n");
  EXPECT_EQ(BoxRow(h, 10), "Dos Options");
  EXPECT_EQ(h.Row(2).substr(0, 6), "line 1");
  EXPECT_EQ(h.At(2, 1).attr, 0x08);
  EXPECT_EQ(h.Row(25).substr(46, 9), "NOTES.TXT");
}

// The status of an interactive shell is its last command's, which the user
// saw; a shell that a signal ended is told of.
TEST_F(DialogTest, OnlyAShellEndedByASignalIsReportedInTheBox) {
  const struct {
    const char* body;
    const char* report;  // With nullptr the menu is back.
  } cases[] = {
      {"false; exit", nullptr},
      {"exit 3", nullptr},
      {"kill -9 $$", "The shell was ended by signal 9."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    Harness run;
    run.dir.Write("NOTES.TXT", Lines(3));
    run.host.comspec = Script(run, "shell.sh", c.body);
    run.keys.Press(Char('O'));
    run.keys.Press(Char('S'));
    run.Run("NOTES.TXT");
    if (c.report != nullptr) {
      EXPECT_EQ(BoxRow(run, 14), c.report);
      EXPECT_EQ(BoxRow(run, 18), "Press any key to continue.");
    } else {
      EXPECT_EQ(BoxRow(run, 19), "(C/D/L/R/S/V):");
    }
  }
}

// The page written again from the file after a shell that changed it shows
// nothing of the page before.
TEST_F(DialogTest, AfterTheShellThePageIsShownOnAClearedWindow) {
  h.host.comspec = Script(h, "shell.sh", "printf 'new\\n' > NOTES.TXT");
  Open({Char('S'), kEscape});
  EXPECT_EQ(h.Row(2).substr(0, 3), "new");
  EXPECT_EQ(h.Row(2).find('1'), std::string::npos) << h.Row(2);
  EXPECT_EQ(h.RowTrimmed(3), "");
  EXPECT_EQ(h.RowTrimmed(4), "");
}

TEST_F(DialogTest, DeleteOfAFileThatWentAwayMeanwhileIsReported) {
  // The shell removes the file while the dialog is open.
  h.host.comspec = Script(h, "shell.sh", "rm NOTES.TXT");
  Open({Char('S'), Char('D'), Char('Y')});
  EXPECT_TRUE(ScreenHas(h, "Can't find NOTES.TXT."));
  EXPECT_TRUE(h.paglet->trap.frames.empty());
}

TEST_F(DialogTest, RenameRefusesSameNamesDrivesAndWildcardsAndAsksAgain) {
  const struct {
    const char* answer;
    const char* message;
  } cases[] = {
      {"notes.txt", "Same file name."},
      {"A:X.TXT", "Can't rename across drives."},
      {"A:X*.TXT", "Can't rename across drives."},
      {"X?.TXT", "No wildcards allowed!"},
      {"*.TXT", "No wildcards allowed!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    Harness run;
    run.dir.Write("NOTES.TXT", Lines(3));
    run.keys.Press(Char('O'));
    run.keys.Press(Char('R'));
    run.keys.Type(c.answer);
    if (std::string(c.answer).size() < 12) run.keys.Press(kEnter);
    run.Run("NOTES.TXT");
    EXPECT_EQ(BoxRow(run, 16), c.message);
    EXPECT_EQ(BoxRow(run, 18), "Press any key to continue.");
    EXPECT_EQ(run.dir.Read("NOTES.TXT"), Lines(3));
  }
}

TEST_F(DialogTest, RenameNeverReplacesAnExistingFile) {
  h.dir.Write("OTHER.TXT", "other\n");
  Open({Char('R'), Char('o'), Char('t'), Char('h'), Char('e'), Char('r'), Char('.'), Char('t'),
        Char('x'), Char('t'), kEnter});
  EXPECT_EQ(BoxRow(h, 12), "That file already exists.");
  EXPECT_EQ(h.dir.Read("OTHER.TXT"), "other\n");
  EXPECT_EQ(h.dir.Read("NOTES.TXT"), Lines(3));
}

// The field starts empty: Right arrow takes over no name nobody typed.
TEST_F(DialogTest, RenameTakesNoNameThatWasNotTyped) {
  Open({Char('R'), kRight, kEnter});
  EXPECT_EQ(h.dir.Names(), std::vector<std::string>{"NOTES.TXT"});
  EXPECT_EQ(h.dir.Read("NOTES.TXT"), Lines(3));
}

// Standard input has no file behind the name it is viewed under: a file
// called STDIN in the folder is neither deleted nor renamed, however the
// question would have been answered. A copy copies the text kept.
TEST_F(DialogTest, StandardInputIsNotAFileOnDisk) {
  const struct {
    const char* name;
    std::vector<Key> keys;
    bool refusalShown;  // The keys end at the refusal's key wait.
  } cases[] = {
      {"delete", {Char('D')}, true},
      {"rename", {Char('R')}, true},
      {"delete, answered", {Char('D'), Char('Y'), Char('D'), kRight, kEnter}, false},
      {"rename, answered",
       {Char('R'), Char('N'), Char('R'), Char('X'), Char('.'), Char('T'), kEnter},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness run;
    run.dir.Write("STDIN", "a file on disk\n");
    run.SendAsStandardInput(Lines(3));
    run.keys.Press(Char('O'));
    for (const Key k : c.keys) run.keys.Press(k);
    run.Run("STDIN");
    if (c.refusalShown) {
      EXPECT_EQ(BoxRow(run, 14), "Not a file on disk.");
      EXPECT_EQ(BoxRow(run, 18), "Press any key to continue.");
    }
    EXPECT_EQ(run.paglet->program.fileSpec, "STDIN");
    EXPECT_EQ(run.dir.Names(), std::vector<std::string>{"STDIN"});
    EXPECT_EQ(run.dir.Read("STDIN"), "a file on disk\n");
  }

  h.dir.Write("STDIN", "a file on disk\n");
  h.SendAsStandardInput(Lines(3));
  h.keys.Press(Char('O'));
  h.keys.Press(Char('C'));
  h.keys.Type("COPY.TXT");
  h.keys.Press(kEnter);
  h.Run("STDIN");
  EXPECT_EQ(h.dir.Read("COPY.TXT"), Lines(3));
  EXPECT_EQ(h.dir.Read("STDIN"), "a file on disk\n");
}

TEST_F(DialogTest, RenameKeepsTheFileInItsFolderAndShowsTheNewName) {
  std::filesystem::create_directory(h.dir.path() / "SUB");
  h.dir.Write("SUB/NOTES.TXT", Lines(40));
  // On page 2 comes the rename, and the twelfth character ends the field.
  h.keys.Press(kEnter);
  Open({Char('R'), Char('L'), Char('O'), Char('N'), Char('G'), Char('E'), Char('R'), Char('N'),
        Char('M'), Char('.'), Char('T'), Char('X'), Char('T')},
       "SUB\\NOTES.TXT");
  EXPECT_FALSE(std::filesystem::exists(h.dir.path() / "SUB/NOTES.TXT"));
  EXPECT_EQ(h.dir.Read("SUB/LONGERNM.TXT"), Lines(40));
  EXPECT_EQ(h.paglet->program.fileSpec, "SUB\\LONGERNM.TXT");
  EXPECT_EQ(h.Row(25).substr(46, 12), "LONGERNM.TXT");
  EXPECT_EQ(h.Row(2).substr(0, 7), "line 24");
}

TEST_F(DialogTest, ListingFromTheDialogDecidesWhatTheViewerDoesNext) {
  const struct {
    std::vector<Key> keys;
    bool backAtThePrompt;
  } cases[] = {
      {{Char('L'), kEnter, kEnter}, false},  // A pick changes nothing.
      {{Char('L'), kEnter, kEscape}, true},  // Escape comes at the final choice.
      {{Char('L'), kEscape}, true},          // Escape comes at its prompt.
      // Nothing matches.
      {{Char('L'), Char('X'), Char('.'), Char('Z'), kEnter, kEnter}, true},
  };
  for (const auto& c : cases) {
    Harness run;
    run.dir.Write("NOTES.TXT", Lines(3));
    run.keys.Press(Char('O'));
    for (const Key k : c.keys) run.keys.Press(k);
    run.Run("NOTES.TXT");
    EXPECT_EQ(AtThePrompt(run), c.backAtThePrompt);
    if (!c.backAtThePrompt) {
      EXPECT_EQ(run.Row(2).substr(0, 6), "line 1");
    }
  }
}

}  // namespace
}  // namespace paglet
