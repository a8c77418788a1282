#pragma once
// The viewer's own steps driven directly on the scripted machine, against
// real files in the harness's folder: a document is opened and its page
// written until the viewer hands over to the command wait (or elsewhere).

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "program/step_loop.h"
#include "support/harness.h"
#include "viewer/open_viewed_file.h"

namespace paglet::test {

struct ViewerRun {
  ViewerRun() { Remake(); }

  // A fresh program state, taking up any change to h.host.
  void Remake() { h.paglet = MakePaglet(h.pc, h.host, ""); }

  Paglet& p() { return *h.paglet; }

  // Runs the display steps from `step` on; returns the first other step, or
  // nothing when the program waited for a key that the script does not hold.
  std::optional<Step> RunDisplay(Step step) {
    try {
      while (step == Step::ReadStep || step == Step::PieceStep || step == Step::PageEnd) {
        step = RunStep(p(), step);
      }
    } catch (const InputClosed&) {
      return std::nullopt;
    } catch (const Resume& resume) {
      return resume.step;
    }
    return step;
  }

  std::optional<Step> Open(const std::string& fileSpec) {
    p().program.fileSpec = fileSpec;
    try {
      return RunDisplay(OpenViewedFile(p()));
    } catch (const Resume& resume) {
      return resume.step;
    }
  }

  // Writes the file, then opens it.
  std::optional<Step> View(const std::string& name, const std::string& bytes) {
    h.dir.Write(name, bytes);
    return Open(name);
  }

  Harness h;
};

// An 80-column row holding each text from its 1-based column, blanks elsewhere.
inline std::string RowWith(std::initializer_list<std::pair<int, std::string>> texts) {
  std::string row(80, ' ');
  for (const auto& [column, text] : texts) row.replace(column - 1, text.size(), text);
  return row;
}

}  // namespace paglet::test
