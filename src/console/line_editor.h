#pragma once
// The one line-input routine, and the one-key wait built on it.

#include <cstdint>

#include "console/console.h"

namespace paglet {

// One field to edit. The defaults are the one-key wait's: a width-1 field
// without echo at row 25, column 80, so a caller names only what differs.
struct FieldRequest {
  std::uint16_t normalShape = 0x0607;  // The cursor's shape outside insert mode.
  int row = 25;
  int columnBase = 79;  // The field starts in the column after it.
  int width = 1;
  // How many characters the field takes; beyond its width it scrolls, so
  // that the cursor stays within the width's columns. 0 stands for the
  // width.
  int length = 0;
  Text field;  // The text the field starts with, as the caller has shown it.
  bool echo = false;
  bool homeAndEnd = false;  // Home and End move within the field.
};

struct FieldResult {
  Text text;   // The accepted text: what stood left of the cursor.
  Text field;  // The field's text as the edit left it.
  bool escaped = false;
  bool pageUp = false;
  bool leftOut = false;  // Left was pressed at the field's first column.
};

FieldResult EditField(Console& console, const FieldRequest& request);

// What the one-key wait gives: the key the field took, or no key when
// input ended without one.
struct WaitedKey {
  Key key;  // It is upper-cased: a-z only, also in the scan code of an extended key.
  bool escaped = false;
  bool pageUp = false;
  bool leftOut = false;
};

// Waits for a key through the default field.
WaitedKey WaitKey(Console& console, std::uint16_t normalShape);

}  // namespace paglet
