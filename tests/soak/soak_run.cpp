#include "soak/soak_run.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <random>
#include <set>
#include <string_view>
#include <vector>

#include "dos/unique_fd.h"
#include "launcher/launch_plan.h"
#include "program/make_paglet.h"
#include "program/step_loop.h"
#include "scripted/screen_reader.h"
#include "scripted/scripted_backend.h"
#include "soak/soak_files.h"
#include "soak/soak_keys.h"
#include "support/harness.h"
#include "support/temp_dir.h"

namespace paglet::soak {
namespace {

// The program may make this many back-end calls (polls, clock readings,
// pauses, tones) between two keys it takes: far above the most any key needs
// (the end scan of the 5 MiB line), far below a program that has stopped
// answering.
constexpr long kStepBudget = 20'000'000;
// A draw's files may still change for this many keys after its last key:
// the change is written when the key after it is taken.
constexpr long kChangeSlack = 2;

// It is no std::exception, so that nothing in the program can take it.
struct SoakFailure {
  std::string what;
};

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

std::string BaseName(std::string_view path) {
  const std::size_t cut = path.find_last_of("\\/:");
  return Upper(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

// It sees every change to a file under the folder, as the host reports it.
class FileWatch {
 public:
  FileWatch() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    Watch(".", "");
    Watch("fig200", "fig200/");
  }

  struct Change {
    std::string path;
    std::uint32_t mask = 0;
  };

  std::vector<Change> Take() {
    std::vector<Change> changes;
    alignas(inotify_event) char buffer[16384];
    for (ssize_t n; (n = read(fd_.get(), buffer, sizeof buffer)) > 0;) {
      for (char* at = buffer; at < buffer + n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        at += sizeof(inotify_event) + event->len;
        if (event->mask & IN_Q_OVERFLOW) throw SoakFailure{"file changes were lost (overflow)"};
        if (event->len == 0 || (event->mask & IN_ISDIR)) continue;
        const auto folder = std::find_if(folders_.begin(), folders_.end(),
                                         [&](const auto& f) { return f.first == event->wd; });
        const std::string prefix = folder == folders_.end() ? "?/" : folder->second;
        changes.push_back({prefix + event->name, event->mask});
      }
    }
    return changes;
  }

 private:
  void Watch(const char* folder, std::string prefix) {
    const int wd = inotify_add_watch(fd_.get(), folder,
                                     IN_MODIFY | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                                         IN_MOVED_TO | IN_CLOSE_WRITE | IN_ATTRIB);
    if (wd < 0) throw SoakFailure{std::string("cannot watch ") + folder};
    folders_.emplace_back(wd, std::move(prefix));
  }

  UniqueFd fd_;
  std::vector<std::pair<int, std::string>> folders_;
};

std::string MaskName(std::uint32_t mask) {
  std::string name;
  for (const auto& [bit, text] : std::initializer_list<std::pair<std::uint32_t, const char*>>{
           {IN_MODIFY, "modified"},
           {IN_CREATE, "created"},
           {IN_DELETE, "deleted"},
           {IN_MOVED_FROM, "renamed away"},
           {IN_MOVED_TO, "renamed to"},
           {IN_CLOSE_WRITE, "opened for writing"},
           {IN_ATTRIB, "attributes changed"}}) {
    if (mask & bit) name += name.empty() ? text : std::string(", ") + text;
  }
  return name;
}

struct Allowance {
  long firstKey = 0;
  long lastKey = 0;
  std::vector<std::string> names;
};

// What the run has done so far, across the program's starts.
struct SoakState {
  std::uint64_t seed = 0;
  long keyBudget = 0;
  std::mt19937_64 random;
  SoakFiles files;
  std::string folder;  // The run's folder as DOS names it, upper-cased.
  FileWatch watch;
  std::vector<std::string> log;  // The keys taken, and the program's starts.
  long taken = 0;
  long checkedAt = 0;  // The keys taken at the last look at the files.
  long steps = 0;
  long mostSteps = 0;
  std::vector<Allowance> allowances;
  std::set<std::string> changed;        // The paths an allowed key changed.
  std::vector<std::string> lastScreen;  // The screen as the failure left it.

  bool MayChange(const std::string& path) const {
    const std::string base = BaseName(path);
    for (const Allowance& a : allowances) {
      if (a.lastKey + kChangeSlack <= checkedAt || a.firstKey > taken) continue;
      for (const std::string& name : a.names) {
        if (name == base || (name == "*" && path == files.printer)) return true;
      }
    }
    return false;
  }
};

// Checks the figures of the status line: each within its field, the page
// within the pages known.
void CheckStatusLine(const Paglet& p) {
  const std::string row = RowText(p.pc.video, 25);
  if (row.compare(1, 6, "Page: ") != 0) return;
  const auto field = [&](int from, int to) {  // The columns are 1-based and inclusive.
    return std::string_view(row).substr(static_cast<std::size_t>(from - 1),
                                        static_cast<std::size_t>(to - from + 1));
  };
  const auto require = [&](bool holds, const std::string& what) {
    if (!holds) throw SoakFailure{what + " in the status line \"" + row + "\""};
  };
  // A figure is digits from the field's start, then blanks to its end.
  const auto figure = [&](std::string_view text, const char* name) {
    const std::size_t digits = text.find_first_not_of("0123456789");
    const std::size_t end = digits == std::string_view::npos ? text.size() : digits;
    require(end > 0, std::string(name) + " without a figure");
    require(text.find_first_not_of(' ', end) == std::string_view::npos,
            std::string(name) + " running past its field");
    return std::stoll(std::string(text.substr(0, end)));
  };
  require(field(15, 21) == "Bytes: ", "no \"Bytes: \"");
  // From column 40 on the capture asks its questions.
  require(field(36, 39) == "%   ", "the \"%\" moved");
  const long long page = figure(field(8, 14), "the page");
  // Beneath another screen (the picker's question) the figures are those
  // of the document before.
  const bool viewing =
      RowText(p.pc.video, 1).compare(1, p.program.keyLine.size(), p.program.keyLine) == 0;
  require(!viewing || page <= static_cast<long long>(p.pages.lastKnownPage) + 1,
          "page " + std::to_string(page) + " above the " +
              std::to_string(p.pages.lastKnownPage + 1) + " pages known");
  const std::string_view figures = field(22, 35);
  const std::size_t percentStart = figures.find_last_of(' ') + 1;
  require(percentStart > 0 && percentStart < figures.size(), "no percentage");
  const long long percent = figure(figures.substr(percentStart), "the percentage");
  require(percent <= 100, "a percentage above 100");
  figure(figures.substr(0, figures.find(' ')), "the byte count");
  require(
      figures.substr(0, percentStart).find_first_not_of("0123456789 ") == std::string_view::npos,
      "the byte count mixed with other text");
}

void CheckScreen(const Paglet& p) {
  const BiosPos cursor = p.pc.video.pages[0].cursor;
  if (cursor.column < 0 || cursor.column >= kScreenColumns || cursor.row < 0 ||
      cursor.row >= kScreenRows) {
    throw SoakFailure{"the cursor off the screen"};
  }
  CheckStatusLine(p);
}

void CheckFiles(SoakState& s) {
  for (const FileWatch::Change& change : s.watch.Take()) {
    if (!s.MayChange(change.path)) {
      throw SoakFailure{change.path + " " + MaskName(change.mask) + ", and no key asked for it"};
    }
    s.changed.insert(change.path);
  }
  s.checkedAt = s.taken;
}

// The scripted keyboard, fed from the seed whenever the program waits, with
// the checks run before each key.
class SoakBackend : public ScriptedBackend {
 public:
  explicit SoakBackend(SoakState& state) : s_(state) {}
  Paglet* program = nullptr;

  Key PollKey() override {
    Step();
    const Key key = ScriptedBackend::PollKey();
    if (key) Taken(key);
    return key;
  }

  void WaitForKey() override {
    if (program != nullptr) CheckScreen(*program);
    CheckFiles(s_);
    if (ScriptDone() && s_.taken < s_.keyBudget) Draw();
    ScriptedBackend::WaitForKey();
  }

  double TimeOfDay() override {
    Step();
    return ScriptedBackend::TimeOfDay();
  }
  void Sleep(double seconds) override {
    Step();
    ScriptedBackend::Sleep(seconds);
  }
  void Tone(int frequency_hz, double ticks) override {
    Step();
    ScriptedBackend::Tone(frequency_hz, ticks);
  }

  // A child started here has no terminal: its input and output go nowhere.
  int RunChild(const std::function<int()>& child) override {
    const UniqueFd nowhere(open("/dev/null", O_RDWR | O_CLOEXEC));
    UniqueFd saved[3] = {UniqueFd(dup(0)), UniqueFd(dup(1)), UniqueFd(dup(2))};
    for (int fd = 0; fd < 3; ++fd) dup2(nowhere.get(), fd);
    const int status = child();
    for (int fd = 0; fd < 3; ++fd) dup2(saved[fd].get(), fd);
    return status;
  }

 private:
  void Step() {
    if (++s_.steps > kStepBudget) {
      throw SoakFailure{"no key taken in " + std::to_string(kStepBudget) + " steps"};
    }
  }

  // The name without the run's folder, whose name is new each time: the
  // keys a seed presses must not depend on it.
  std::string Relative(const std::string& spec) const {
    return Upper(spec).starts_with(s_.folder) ? spec.substr(s_.folder.size()) : spec;
  }

  void Taken(Key key) {
    ++s_.taken;
    s_.mostSteps = std::max(s_.mostSteps, s_.steps);
    s_.steps = 0;
    s_.log.push_back(KeyName(key));
  }

  bool ViewingInput() const {
    return program != nullptr && program->dos.IsPipeOrStandardInput(program->program.fileSpec);
  }

  // Standard input has no file to delete or rename; the name it is
  // viewed under may belong to another file.
  std::string ViewedOnDisk() const {
    if (program == nullptr || ViewingInput()) return "";
    return BaseName(program->program.fileSpec);
  }

  void Draw() {
    DrawContext context{.names = s_.files.names,
                        .viewed = ViewedOnDisk(),
                        .viewedSpec = program ? Relative(program->program.fileSpec) : "",
                        .draws = static_cast<int>(s_.log.size()),
                        .viewingInput = ViewingInput()};
    KeyDraw draw = DrawKeys(s_.random, context);
    if (!draw.mayChange.empty()) {
      s_.allowances.push_back({s_.taken + 1, s_.taken + static_cast<long>(draw.keys.size()),
                               std::move(draw.mayChange)});
    }
    for (const Key key : draw.keys) {
      if (draw.typedAhead) {
        TypeAhead(key);
      } else {
        Press(key);
      }
    }
  }

  SoakState& s_;
};

std::string StartTail(SoakState& s) {
  switch (s.random() % 5) {
    case 0: return "";
    case 1: return "FIG200\\*.TXT";
    case 2: return "BIG.TXT /true";
    case 3: return std::string(kStandardInputName);
    default: {
      std::string name = s.files.names[s.random() % s.files.names.size()];
      std::replace(name.begin(), name.end(), '/', '\\');
      return Upper(name);
    }
  }
}

// The files the model expects, each as it was made unless a key changed it.
void CheckChecksums(const SoakState& s) {
  const Checksums now = ChecksumsNow();
  for (const auto& [path, sum] : s.files.checksums) {
    if (s.changed.count(path) != 0) continue;
    const auto found = now.find(path);
    if (found == now.end()) throw SoakFailure{path + " is gone, and no key asked for it"};
    if (found->second != sum) throw SoakFailure{path + " changed, and no key asked for it"};
  }
  for (const auto& [path, sum] : now) {
    if (s.files.checksums.count(path) == 0 && s.changed.count(path) == 0) {
      throw SoakFailure{path + " appeared, and no key asked for it"};
    }
  }
}

std::string Report(const SoakState& s, const std::string& what) {
  std::string report = "soak seed " + std::to_string(s.seed) + ": " + what + "\nafter " +
                       std::to_string(s.taken) + " keys:";
  for (std::size_t i = 0; i < s.log.size(); ++i) report += (i % 16 == 0 ? "\n  " : " ") + s.log[i];
  report += "\nthe screen:\n";
  for (const std::string& row : s.lastScreen) report += "  |" + row + "|\n";
  return report;
}

}  // namespace

SoakOutcome RunSoak(std::uint64_t seed, long keys) {
  test::TempDir dir;
  test::ChangeDir cwd(dir.path());
  std::mt19937_64 fileRandom(seed);
  SoakState s{.seed = seed,
              .keyBudget = keys,
              .random = std::mt19937_64(seed ^ 0x9e3779b97f4a7c15ull),
              .files = MakeSoakFiles(fileRandom),
              .folder = Upper(dir.DosPath())};
  HostSettings host;
  host.drives[2].emplace(1, '/');
  host.dataDir = PAGLET_SOURCE_DIR "/doc";
  host.lpt1 = (dir.path() / s.files.printer).string();
  host.comspec = "true";
  host.shell = "true";

  SoakOutcome outcome;
  try {
    while (s.taken < keys) {
      const std::string tail = StartTail(s);
      s.log.push_back("[start \"" + tail + "\"]");
      ++outcome.programRuns;
      SoakBackend backend(s);
      Pc pc(backend);
      const std::unique_ptr<Paglet> program = MakePaglet(pc, host, tail);
      // It is set, so that no typed text can become the editor's shell
      // command.
      program->settings.editorPath = "true";
      backend.program = program.get();
      // Text is piped in, in a start that views it.
      std::string piped;
      for (int line = 1; line <= 100; ++line) piped += "piped line " + std::to_string(line) + "\n";
      StartWithPlan(*program, LaunchPlan{},
                    tail == kStandardInputName ? test::SentInput(piped, host.tempDir) : nullptr);
      try {
        RunPaglet(*program);
      } catch (const SoakFailure&) {
        for (int row = 1; row <= kScreenRows; ++row) s.lastScreen.push_back(RowText(pc.video, row));
        throw;
      }
      CheckFiles(s);
    }
    CheckChecksums(s);
  } catch (const SoakFailure& failure) {
    outcome.failed = true;
    outcome.report = Report(s, failure.what);
  }
  outcome.keys = s.taken;
  outcome.mostSteps = s.mostSteps;
  return outcome;
}

}  // namespace paglet::soak
