/*
 * Writes two centred lines to the screen at most once per flag, which the caller owns and passes
 * in.
 */
#include "files/version.h"

#include <string_view>

#include "files/dialog_box.h"

namespace paglet {
namespace {

constexpr std::string_view kVersionLine = "PAGLET - Version " PAGLET_VERSION;
constexpr std::string_view kVersionNotice = "Press H while viewing for help.";
// Both are shown inside the dialog box too.
static_assert(kVersionLine.size() <= kBoxTextWidth && kVersionNotice.size() <= kBoxTextWidth);

}  // namespace

void ShowVersion(Paglet& p, bool& shown) {
  if (shown) return;
  int row = 11;
  p.console.PutTextAttr(CentredColumn(kVersionLine), row, kVersionLine, 7);
  // The first call has to move row on to 12, since this one passes the same variable.
  p.console.PutTextAttr(CentredColumn(kVersionNotice), row, kVersionNotice, 7);
  shown = true;
  p.console.SetCursorPos(BiosPos{0, 5});
}

}  // namespace paglet
