#include "pc/unicode_cells.h"

#include <algorithm>
#include <array>
#include <vector>

#include "pc/cp437.h"

namespace paglet {
namespace {

struct LookAlike {
  char32_t c = 0;
  std::uint8_t cell = 0;
};

constexpr LookAlike kLookAlikes[] = {
    {0x00A0, ' '},  // A no-break space is a blank, so a search for words finds it.
    {0x00A6, '|'},
    {0x00AD, '-'},
    {0x00B4, '\''},
    {0x00B8, ','},
    {0x02BC, '\''},
    {0x02C6, '^'},
    {0x02DC, '~'},
    {0x03B2, 0xE1},  // Beta shows as sharp s.
    {0x03BC, 0xE6},  // Greek mu shows as the micro sign.
    {0x2002, ' '},
    {0x2003, ' '},
    {0x2004, ' '},
    {0x2005, ' '},
    {0x2006, ' '},
    {0x2007, ' '},
    {0x2008, ' '},
    {0x2009, ' '},
    {0x200A, ' '},
    {0x2010, '-'},
    {0x2011, '-'},
    {0x2012, '-'},
    {0x2013, '-'},
    {0x2014, '-'},
    {0x2015, '-'},
    {0x2018, '\''},
    {0x2019, '\''},
    {0x201A, ','},
    {0x201B, '\''},
    {0x201C, '"'},
    {0x201D, '"'},
    {0x201E, '"'},
    {0x201F, '"'},
    {0x2022, 0xF9},  // A bullet shows as the bullet operator.
    {0x2032, '\''},
    {0x2033, '"'},
    {0x2039, '<'},
    {0x203A, '>'},
    {0x2044, '/'},
    {0x202F, ' '},
    {0x205F, ' '},
    {0x2126, 0xEA},  // Ohm shows as omega.
    {0x2190, '<'},
    {0x2192, '>'},
    {0x2205, 0xED},  // The empty set shows as phi.
    {0x2208, 0xEE},
    {0x2211, 0xE4},
    {0x2212, '-'},
    {0x2215, '/'},
    {0x2216, '\\'},
    {0x2217, '*'},
    {0x2223, '|'},
    {0x2236, ':'},
    {0x223C, '~'},
    {0x2713, 0xFB},
    // Box lines CP437 draws only light, straight or cornered.
    {0x2501, 0xC4},
    {0x2503, 0xB3},
    {0x2504, 0xC4},
    {0x2505, 0xC4},
    {0x2506, 0xB3},
    {0x2507, 0xB3},
    {0x2508, 0xC4},
    {0x2509, 0xC4},
    {0x250A, 0xB3},
    {0x250B, 0xB3},
    {0x250F, 0xDA},
    {0x2513, 0xBF},
    {0x2517, 0xC0},
    {0x251B, 0xD9},
    {0x2523, 0xC3},
    {0x252B, 0xB4},
    {0x2533, 0xC2},
    {0x253B, 0xC1},
    {0x254B, 0xC5},
    {0x254C, 0xC4},
    {0x254D, 0xC4},
    {0x254E, 0xB3},
    {0x254F, 0xB3},
    {0x256D, 0xDA},
    {0x256E, 0xBF},
    {0x256F, 0xD9},
    {0x2570, 0xC0},
    {0x2574, 0xC4},
    {0x2575, 0xB3},
    {0x2576, 0xC4},
    {0x2577, 0xB3},
    {0x2578, 0xC4},
    {0x2579, 0xB3},
    {0x257A, 0xC4},
    {0x257B, 0xB3},
    {0x25AA, 0xFE},
    {0x25FE, 0xFE},
    {0x2B1D, 0xFE},
};

// Returns CP437's own upper half and the look-alikes, sorted by character;
// a look-alike wins over CP437's own code for the same character.
std::vector<LookAlike> MakeTable() {
  std::vector<LookAlike> table(std::begin(kLookAlikes), std::end(kLookAlikes));
  for (int code = 0x80; code < 0x100; ++code) {
    const char32_t c = Cp437Glyph(static_cast<std::uint8_t>(code));
    const bool overridden = std::any_of(std::begin(kLookAlikes), std::end(kLookAlikes),
                                        [c](const LookAlike& l) { return l.c == c; });
    if (!overridden) table.push_back({c, static_cast<std::uint8_t>(code)});
  }
  std::sort(table.begin(), table.end(),
            [](const LookAlike& a, const LookAlike& b) { return a.c < b.c; });
  return table;
}

// The characters below this one, where Latin, Greek, the punctuation, the
// box lines, the blocks and the shapes stand, have their cells looked up at
// once; a search decodes a character of most UTF-8 texts in each few bytes.
constexpr char32_t kDirectEnd = 0x2600;

struct Cells {
  std::vector<LookAlike> sorted = MakeTable();
  std::array<std::uint8_t, kDirectEnd> direct = [this] {
    std::array<std::uint8_t, kDirectEnd> cells;
    cells.fill(kStandInCell);
    for (const LookAlike& l : sorted) {
      if (l.c < kDirectEnd) cells[l.c] = l.cell;
    }
    return cells;
  }();
};

}  // namespace

std::uint8_t Cp437Cell(char32_t c) {
  if (c < 0x80) return static_cast<std::uint8_t>(c);
  static const Cells cells;
  if (c < kDirectEnd) return cells.direct[c];
  const auto found = std::lower_bound(cells.sorted.begin(), cells.sorted.end(), c,
                                      [](const LookAlike& l, char32_t x) { return l.c < x; });
  return found != cells.sorted.end() && found->c == c ? found->cell : kStandInCell;
}

}  // namespace paglet
