#include "viewer/key_line.h"

#include <gtest/gtest.h>

#include "program/make_paglet.h"
#include "scripted/screen_reader.h"
#include "scripted/scripted_backend.h"

namespace paglet {
namespace {

TEST(KeyLineTest, MarkKeyLetterPaintsTheFirstOccurrenceOfTheLetter) {
  ScriptedBackend keys;
  Pc pc{keys};
  const auto owned = MakePaglet(pc, HostSettings{}, "");
  Paglet& p = *owned;
  // "D" first stands at position 16 of the key line, so in column 17.
  MarkKeyLetter(p, 'D', true);
  EXPECT_EQ(CellAt(pc.video, 1, 17).ch, 'D');
  EXPECT_EQ(CellAt(pc.video, 1, 17).attr, 0x74);
  MarkKeyLetter(p, 'D', false);
  EXPECT_EQ(CellAt(pc.video, 1, 17).attr, 0x70);
  // Afterwards the text window is the page area, the cursor at its top.
  EXPECT_EQ(p.console.windowTop(), 2);
  EXPECT_EQ(p.console.cursorRow(), 2);
}

}  // namespace
}  // namespace paglet
