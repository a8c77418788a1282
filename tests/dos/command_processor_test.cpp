/*
 * Checks which program serves as the command processor and what reaches it, by running real
 * scripts and shell commands in a temporary folder. Tests build a processor from chosen host
 * settings through With and pass the outcome of a run through Note, which collects failures in
 * raised. The commands write to files in the current directory, which the tests read back. The
 * backend's count shows whether a child was started at all.
 */
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "dos/command_processor.h"
#include "dos/dos_fixture.h"
#include "dos/host_process.h"
#include "pc/failure.h"
#include "scripted/scripted_backend.h"

namespace paglet::test {
namespace {

// Counts the children the terminal was handed to.
class CountingBackend : public ScriptedBackend {
 public:
  int RunChild(const std::function<int()>& child) override {
    ++children;
    return child();
  }
  int children = 0;
};

class CommandProcessorTest : public DosTest {
 protected:
  // Writes an executable script in the folder and returns its host path.
  std::string Script(const std::string& name, const std::string& body) {
    const std::string path = dir.Write(name, "#!/bin/sh\n" + body + "\n").string();
    // Without the execute permission the script would count as a file that cannot run and be
    // passed over for the next choice.
    chmod(path.c_str(), 0755);
    return path;
  }

  CommandProcessor With(HostSettings host) {
    // The fixture keeps the Dos so that it outlives the returned processor. A second call replaces
    // it, so a processor from an earlier call should no longer be used after that.
    processorDos = std::make_unique<Dos>(std::move(host));
    return CommandProcessor(*processorDos);
  }

  CountingBackend backend;
  std::unique_ptr<Dos> processorDos;
  std::vector<Failure> raised;
  // Takes an outcome as a step does, noting its failure.
  template <typename T>
  T Note(Outcome<T> outcome) {
    if (outcome.failure) raised.push_back(*outcome.failure);
    return outcome.value;
  }
};

TEST_F(CommandProcessorTest, ComspecThenShellThenBinSh) {
  const std::string script = Script("myshell", "exit 0");
  struct Case {
    const char* name;
    std::string comspec, shell, program;
  };
  const std::vector<Case> cases = {
      {"a host program in COMSPEC", script, "/bin/bash", script},
      {"a DOS COMSPEC falls to SHELL", "C:\\COMMAND.COM", "/bin/bash", "/bin/bash"},
      {"COMSPEC by name on PATH", "sh", "/bin/bash", FindHostProgram("sh", std::getenv("PATH"))},
      {"a SHELL that is not there", "", "/no/such/shell", "/bin/sh"},
      {"neither", "", "", "/bin/sh"},
      {"a file that cannot run", (dir.path() / "myshell.txt").string(), "", "/bin/sh"},
  };
  dir.Write("myshell.txt", "not a program");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostSettings host = Host();
    host.comspec = c.comspec;
    host.shell = c.shell;
    EXPECT_EQ(With(host).ProgramPath(), c.program);
  }
}

TEST_F(CommandProcessorTest, ShellRunsInteractivelyWithTheTerminal) {
  HostSettings host = Host();
  // The shell expands $# to its number of arguments, so the 0 read back shows that it was started
  // without any.
  host.shell = Script("myshell", "echo \"$#\" > ran.txt");
  Note(With(host).RunShell(backend));
  EXPECT_EQ(dir.Read("ran.txt"), "0\n");
  EXPECT_EQ(backend.children, 1);
  EXPECT_TRUE(raised.empty());
}

TEST_F(CommandProcessorTest, OneCommandLineOfAtMost124Characters) {
  CommandProcessor processor = With(Host());
  const std::string command = "echo ran > out.txt";
  // The 18 characters of the command get 106 blanks, which the shell ignores, to reach the limit
  // exactly.
  const std::string padded = command + std::string(124 - command.size(), ' ');
  Note(processor.RunCommand(backend, padded));
  EXPECT_EQ(dir.Read("out.txt"), "ran\n");
  EXPECT_TRUE(raised.empty());

  Note(processor.RunCommand(backend, padded + " ; echo again > again.txt"));
  EXPECT_EQ(raised, std::vector<Failure>{Failure::IllegalArgument});
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "again.txt"));
  EXPECT_EQ(backend.children, 1);
}

TEST_F(CommandProcessorTest, EditorGetsTheFileNameAsOneArgument) {
  CommandProcessor processor = With(Host());
  const std::vector<std::string> names = {
      "plain.txt",          "two  blanks.txt",   "semi;touch pwned;colon.txt",
      "$(touch pwned).txt", "`touch pwned`.txt", "it's \"quoted\".txt",
      "dollar$HOME.txt",    "-dash.txt",
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // A file left from the previous name could hide a run that wrote nothing.
    std::filesystem::remove(dir.path() / "args.txt");
    // The name follows the redirection but is still an argument of printf, which puts a bar after
    // each argument. A name split at its blanks would show more than one bar.
    Note(processor.RunEditor(backend, "printf '%s|' > args.txt", name));
    EXPECT_EQ(dir.Read("args.txt"), HostPath(name) + "|");
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "pwned"));
  EXPECT_TRUE(raised.empty());
}

TEST_F(CommandProcessorTest, EditorFindsTheFileByItsDosName) {
  dir.Write("Long Name.txt", "x");
  CommandProcessor processor = With(Host());
  Note(processor.RunEditor(backend, "printf '%s' > args.txt", "LONGNA~1.TXT"));
  EXPECT_EQ(dir.Read("args.txt"), HostPath("Long Name.txt"));
}

TEST_F(CommandProcessorTest, EditorLineOver124CharactersRunsNothing) {
  CommandProcessor processor = With(Host());
  const std::string editor = "printf x > args.txt";
  // The limit counts the editor, one blank and the name as given: 19 + 1 + 104 is 124 and runs,
  // while one more n makes 125 and fails before a child starts.
  Note(processor.RunEditor(backend, editor, std::string(124 - editor.size() - 1, 'n')));
  EXPECT_TRUE(raised.empty());
  Note(processor.RunEditor(backend, editor, std::string(124 - editor.size(), 'n')));
  EXPECT_EQ(raised, std::vector<Failure>{Failure::IllegalArgument});
  EXPECT_EQ(backend.children, 1);
}

}  // namespace
}  // namespace paglet::test
