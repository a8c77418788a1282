// The taking apart of a file name entry, as typed at the prompt or given
// on the command line: whatever it holds, the option block, the editor
// command and the folder part come off cleanly and the step that follows
// fits what is left.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "check.h"
#include "core/paglet.h"
#include "pc/pc.h"
#include "program/make_paglet.h"
#include "scripted/scripted_backend.h"
#include "startup/file_name_prompt.h"

namespace {

using namespace paglet;
using fuzz::Require;

bool HasWildcard(std::string_view name) {
  return name.find_first_of("*?") != std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ScriptedBackend keys;
  Pc pc(keys);
  const std::unique_ptr<Paglet> program = MakePaglet(pc, HostSettings{}, Text{});
  Paglet& p = *program;
  p.program.fileSpec.assign(reinterpret_cast<const char*>(data), size);

  Step next = Step::End;
  try {
    next = TakeFileSpec(p);
  } catch (const Resume&) {
    Require(false, "taking an entry apart raises no failure");
  }
  const Text& entry = p.program.fileSpec;
  const Text& dirPart = p.program.dirPart;
  switch (next) {
    case Step::NewFileReset:
      Require(entry.empty(), "only an editor command with no name goes back to the prompt");
      break;
    case Step::OpenViewedFile: Require(!HasWildcard(entry), "a plain name is opened"); break;
    case Step::PickFirst: Require(HasWildcard(entry), "a pattern goes to the picker"); break;
    default: Require(false, "an entry leads to the prompt, a file or the picker");
  }
  if (next == Step::NewFileReset) return 0;
  Require(entry.empty() || (entry.front() != ' ' && entry.back() != ' '), "no blanks at the ends");
  Require(entry.starts_with(dirPart), "the folder part begins the name");
  Require(dirPart.empty() || dirPart.back() == '\\' || dirPart.back() == ':',
          "the folder part ends at a separator");
  Require(entry.empty() || entry.back() != '\\', "a folder becomes its files");
  return 0;
}
