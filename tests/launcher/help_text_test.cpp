// The usage is told in four places: --help, the README, the help document
// and the manual page. They say the same.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "launcher/command_tail.h"

namespace paglet {
namespace {

// Reads the file as raw bytes below PAGLET_SOURCE_DIR. One that cannot be opened gives an empty
// string, so the searches made in it fail as ordinary expectations.
std::string SourceFile(const std::string& name) {
  std::ifstream in(std::string(PAGLET_SOURCE_DIR) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The synopsis lines of --help, without "Usage:" and the indent.
std::vector<std::string> Synopsis() {
  std::istringstream help(HelpText());
  std::vector<std::string> lines;
  // The synopsis ends at the first empty line of the help; what follows that line is not
  // collected.
  for (std::string line; std::getline(help, line) && !line.empty();) {
    if (line.starts_with("Usage:")) line.erase(0, 6);
    // Strips the indent, and on the first line also the blanks left after "Usage:" is cut off.
    // Each line needs some other character, since substr throws when find_first_not_of finds none.
    lines.push_back(line.substr(line.find_first_not_of(' ')));
  }
  return lines;
}

TEST(HelpTextTest, TheSynopsisIsTheSameInTheReadmeAndTheHelpDocument) {
  const std::vector<std::string> synopsis = Synopsis();
  // This has to stop the test on a mismatch, because the next line indexes the vector.
  ASSERT_EQ(synopsis.size(), 3u);
  EXPECT_EQ(synopsis[0], "paglet [-LETTERS] [--] [FILE... | PATTERN | FOLDER/] [/EDITOR]");
  for (const std::string& line : synopsis) {
    // The newline in the pattern ties the match to the end of the line, so a README line that goes
    // on after the synopsis text does not pass.
    EXPECT_NE(SourceFile("README.md").find("    " + line + "\n"), std::string::npos) << line;
    EXPECT_NE(SourceFile("doc/paglet.doc").find("      " + line + "\n"), std::string::npos) << line;
  }
}

TEST(HelpTextTest, HelpNamesTheKeysOfTheKeyLineAndWhatALessUserLooksFor) {
  const std::string help = HelpText();
  // The leading newline and two blanks accept a key only where it opens a line of the list; the
  // last four strings may stand anywhere.
  for (const char* key : {"\n  ?  ",
                          "\n  > <  ",
                          "\n  .  ",
                          "\n  1-9  ",
                          "\n  B D F L N R T  ",
                          "\n  C  ",
                          "\n  E  ",
                          "\n  H  ",
                          "\n  I  ",
                          "\n  O  ",
                          "\n  P  ",
                          "\n  S  ",
                          "\n  ^PU ^PD  ",
                          "\n  End Home ",
                          "\n  PD PU  ",
                          "\n  Escape  ",
                          "Coming from less:",
                          "Escape again at the prompt",
                          "Enter twice repeats the last search",
                          "Ctrl+Z"}) {
    EXPECT_NE(help.find(key), std::string::npos) << key;
  }
  for (std::size_t start = 0; start < help.size();) {
    const std::size_t end = help.find('\n', start);
    // The width is counted in bytes without the newline: 79 passes and 80 fails.
    EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
    start = end + 1;
  }
}

// The manual page's KEYS has an entry for every command key.
TEST(HelpTextTest, TheManualPageListsEveryCommandKey) {
  const std::string manual = SourceFile("doc/paglet.1");
  const std::size_t keys = manual.find(".SH KEYS\n");
  ASSERT_NE(keys, std::string::npos);
  // Searching from keys + 1 steps over the KEYS heading itself. If no section follows, the length
  // is larger than what is left and substr takes the text to its end.
  const std::string section = manual.substr(keys, manual.find(".SH ", keys + 1) - keys);
  for (const char* entry : {"> <", "B D F L N R T .", "C", "E", "H", "I", "? or /", "O", "P", "S",
                            "Escape", "1 to 9", "PgUp", "Ctrl+PgUp, Ctrl+PgDn", "Ctrl+Z"}) {
    // The entry must fill its whole .B line, so "C" is not satisfied by the entry for "Ctrl+Z".
    EXPECT_NE(section.find("\n.B " + std::string(entry) + "\n"), std::string::npos) << entry;
  }
  EXPECT_NE(manual.find(".SH COMING FROM LESS\n"), std::string::npos);
  EXPECT_NE(manual.find(".SH AS A PAGER\n"), std::string::npos);
}

// Keeps the words alone, so that line breaks and roff's "\-" do not count.
std::string Words(std::string_view text) {
  std::string words;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Drops only the backslash; the hyphen is kept on the next turn, so "\-P" becomes "-P".
    if (c == '\\' && i + 1 < text.size() && text[i + 1] == '-') continue;
    const bool blank = c == ' ' || c == '\n';
    // A run of blanks and newlines shrinks to one blank and leading ones vanish: " a \n b" becomes
    // "a b".
    if (blank && (words.empty() || words.back() == ' ')) continue;
    words += blank ? ' ' : c;
  }
  return words;
}

// The program's exit statuses, told alike wherever the usage is told.
TEST(HelpTextTest, TheExitStatusIsTheSameEverywhere) {
  const std::string help = HelpText();
  const std::size_t start = help.find("Exit status:");
  ASSERT_NE(start, std::string::npos);
  // Cut before the empty line that ends the paragraph, so no trailing blank gets into the text
  // searched for.
  const std::string status = Words(help.substr(start, help.find("\n\n", start) - start));
  EXPECT_NE(Words(SourceFile("README.md")).find(status), std::string::npos) << status;
  // README must hold the whole paragraph, while these two need only the phrases, which may be
  // wrapped over lines because Words joins them.
  for (const char* source : {"doc/paglet.1", "doc/paglet.doc"}) {
    const std::string told = Words(SourceFile(source));
    for (const char* phrase :
         {"after viewing a file or starting with no name", "a second error",
          "a name given could not be viewed", "standard input could not be kept"}) {
      EXPECT_NE(told.find(phrase), std::string::npos) << source << ": " << phrase;
    }
  }
}

}  // namespace
}  // namespace paglet
