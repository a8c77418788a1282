#include "fileio/text_formatting.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "pc/cp437.h"
#include "pc/unicode_cells.h"

namespace paglet {
namespace {

constexpr char kEscape = 27;
constexpr char kBackspace = 8;
constexpr char kBell = 7;

bool Within(char c, int low, int high) {
  const auto u = static_cast<unsigned char>(c);
  return u >= low && u <= high;
}

// The ANSI colours in their order (black red green yellow blue magenta cyan
// white) as DOS colours, whose bits are blue, green and red.
constexpr std::array<std::int8_t, 8> kAnsiToDos = {0, 4, 2, 6, 1, 5, 3, 7};

struct Rgb {
  int r = 0, g = 0, b = 0;
};
// These are the 16 DOS colours as a VGA shows them.
constexpr std::array<Rgb, 16> kDosColours = {{
    {0, 0, 0},
    {0, 0, 170},
    {0, 170, 0},
    {0, 170, 170},
    {170, 0, 0},
    {170, 0, 170},
    {170, 85, 0},
    {170, 170, 170},
    {85, 85, 85},
    {85, 85, 255},
    {85, 255, 85},
    {85, 255, 255},
    {255, 85, 85},
    {255, 85, 255},
    {255, 255, 85},
    {255, 255, 255},
}};

std::int8_t NearestDosColour(Rgb c) {
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < 16; ++i) {
    const Rgb& d = kDosColours[static_cast<std::size_t>(i)];
    const long distance = static_cast<long>(c.r - d.r) * (c.r - d.r) +
                          static_cast<long>(c.g - d.g) * (c.g - d.g) +
                          static_cast<long>(c.b - d.b) * (c.b - d.b);
    if (bestDistance < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return static_cast<std::int8_t>(best);
}

// Returns the DOS colour for a colour of the 256-colour palette: the 16 ANSI
// colours, a 6x6x6 cube and 24 greys.
std::int8_t Palette256(int n) {
  if (n < 8) return kAnsiToDos[static_cast<std::size_t>(n)];
  if (n < 16) return static_cast<std::int8_t>(kAnsiToDos[static_cast<std::size_t>(n - 8)] + 8);
  if (n < 232) {
    constexpr std::array<int, 6> kLevels = {0, 95, 135, 175, 215, 255};
    const int i = n - 16;
    return NearestDosColour({kLevels[static_cast<std::size_t>(i / 36)],
                             kLevels[static_cast<std::size_t>(i / 6 % 6)],
                             kLevels[static_cast<std::size_t>(i % 6)]});
  }
  const int grey = 8 + 10 * (n - 232);
  return NearestDosColour({grey, grey, grey});
}

// Returns the numbers of an SGR sequence's parameters, in order; an empty
// one is 0.
// A colon parts the sub-parameters of 38 and 48 as a semicolon does, but
// for the colour space that "38:2:SPACE:R:G:B" names, which is left out.
std::vector<int> Parameters(std::string_view text) {
  std::vector<int> numbers;
  std::size_t from = 0;
  std::size_t group = 0;  // The numbers of this semicolon's group begin here.
  while (true) {
    const std::size_t to = std::min(text.find_first_of(";:", from), text.size());
    int n = 0;
    const char* end = text.data() + to;
    if (std::from_chars(text.data() + from, end, n).ptr != end) n = 0;
    numbers.push_back(std::min(n, 1 << 16));
    if (to == text.size() || text[to] == ';') {
      const std::size_t count = numbers.size() - group;
      if (count == 6 && numbers[group + 1] == 2) {
        numbers.erase(numbers.begin() + static_cast<std::ptrdiff_t>(group + 2));
      }
      group = numbers.size();
    }
    if (to == text.size()) break;
    from = to + 1;
  }
  return numbers;
}

// Returns the colour that 38 or 48 at numbers[i] gives: 5;n or 2;r;g;b. It
// moves `i` past it, and returns -2 when it is malformed.
int ExtendedColour(const std::vector<int>& numbers, std::size_t& i) {
  if (i + 1 >= numbers.size()) return -2;
  if (numbers[i + 1] == 5 && i + 2 < numbers.size()) {
    i += 2;
    return numbers[i] < 256 ? Palette256(numbers[i]) : -2;
  }
  if (numbers[i + 1] == 2 && i + 4 < numbers.size()) {
    const auto level = [](int v) { return std::min(v, 255); };
    i += 4;
    return NearestDosColour({level(numbers[i - 2]), level(numbers[i - 1]), level(numbers[i])});
  }
  i = numbers.size();
  return -2;
}

}  // namespace

std::size_t SequenceLength(std::string_view bytes) {
  const std::size_t n = std::min(bytes.size(), kLongestSequence);
  if (n < 2) return 0;
  const char kind = bytes[1];
  std::size_t j = 2;
  if (kind == '[') {
    while (j < n && Within(bytes[j], 0x30, 0x3F)) ++j;
    while (j < n && Within(bytes[j], 0x20, 0x2F)) ++j;
    return j < n && Within(bytes[j], 0x40, 0x7E) ? j + 1 : 0;
  }
  if (std::string_view("]PX^_").find(kind) != std::string_view::npos) {
    // A string of printable bytes, UTF-8 too, up to BEL or ESC backslash.
    for (; j < n; ++j) {
      if (bytes[j] == kBell) return j + 1;
      if (bytes[j] == kEscape) return j + 1 < n && bytes[j + 1] == '\\' ? j + 2 : 0;
      if (Within(bytes[j], 0, 0x1F)) return 0;
    }
    return 0;
  }
  j = 1;
  while (j < n && Within(bytes[j], 0x20, 0x2F)) ++j;
  return j < n && Within(bytes[j], 0x30, 0x7E) ? j + 1 : 0;
}

void ApplySequence(std::string_view sequence, TextStyle& style) {
  if (sequence.size() < 3 || sequence[1] != '[' || sequence.back() != 'm') return;
  const std::string_view text = sequence.substr(2, sequence.size() - 3);
  // Private forms (ESC [ > 4 m and the like) and intermediates are no SGR.
  if (!std::all_of(text.begin(), text.end(),
                   [](char c) { return Within(c, '0', '9') || c == ';' || c == ':'; })) {
    return;
  }
  const std::vector<int> numbers = Parameters(text);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const int n = numbers[i];
    if (n == 0) {
      style = {};
    } else if (n == 1) {
      style.bold = true;
    } else if (n == 22) {
      style.bold = false;
    } else if (n == 4) {
      style.underline = true;
    } else if (n == 24) {
      style.underline = false;
    } else if (n == 7) {
      style.reverse = true;
    } else if (n == 27) {
      style.reverse = false;
    } else if (n >= 30 && n <= 37) {
      style.fg = kAnsiToDos[static_cast<std::size_t>(n - 30)];
    } else if (n >= 90 && n <= 97) {
      style.fg = static_cast<std::int8_t>(kAnsiToDos[static_cast<std::size_t>(n - 90)] + 8);
    } else if (n == 39) {
      style.fg = -1;
    } else if (n >= 40 && n <= 47) {
      style.bg = kAnsiToDos[static_cast<std::size_t>(n - 40)];
    } else if (n >= 100 && n <= 107) {
      style.bg = static_cast<std::int8_t>(kAnsiToDos[static_cast<std::size_t>(n - 100)] + 8);
    } else if (n == 49) {
      style.bg = -1;
    } else if (n == 38 || n == 48) {
      const int colour = ExtendedColour(numbers, i);
      if (colour < 0) continue;
      (n == 38 ? style.fg : style.bg) = static_cast<std::int8_t>(colour);
    }
  }
}

FormattedCells::FormattedCells(std::string_view bytes, TextEncoding encoding, TextStyle style)
    : bytes_(bytes), encoding_(encoding), style_(style) {}

std::size_t FormattedCells::CharacterAt(std::size_t at, unsigned char& code) const {
  const auto byte = static_cast<unsigned char>(bytes_[at]);
  code = byte;
  if (byte < 0x80 || encoding_ == TextEncoding::Cp437) return 1;
  const Utf8Sequence sequence = DecodeUtf8(bytes_.substr(at));
  if (sequence.kind != Utf8Sequence::Kind::Character) return 1;
  code = Cp437Cell(sequence.c);
  return sequence.length;
}

bool FormattedCells::Next(FormattedCell& cell) {
  // The sequences before the cell are read, up to the run's bound.
  std::size_t run = 0;
  while (pos_ < bytes_.size() && bytes_[pos_] == kEscape) {
    const std::size_t length = SequenceLength(bytes_.substr(pos_));
    if (length == 0 || run + length > kLongestRun) break;
    ApplySequence(bytes_.substr(pos_, length), style_);
    pos_ += length;
    run += length;
  }
  if (pos_ == bytes_.size()) return false;

  unsigned char shown = 0;
  pos_ += CharacterAt(pos_, shown);
  cell.style = style_;
  // Overstrike: a printable character, then backspace and a printable one,
  // again and again. The same one twice is bold; with "_" it is underlined.
  if (shown >= 0x20) {
    unsigned char struck = shown;
    for (std::size_t strikes = 0; strikes < kMostStrikes; ++strikes) {
      if (pos_ + 1 >= bytes_.size() || bytes_[pos_] != kBackspace) break;
      const auto next = static_cast<unsigned char>(bytes_[pos_ + 1]);
      if (next < 0x20 || next == 0x7F) break;
      unsigned char over = 0;
      const std::size_t length = CharacterAt(pos_ + 1, over);
      if (over == struck) {
        cell.style.bold = true;
      } else if (struck == '_' || over == '_') {
        cell.style.underline = true;
      }
      // "X BS _" keeps X: the underline is what was struck.
      if (over != '_' || struck == '_') shown = over;
      struck = over;
      pos_ += 1 + length;
    }
  }
  cell.code = shown;
  cell.end = pos_;
  return true;
}

void ApplySequencesIn(std::string_view bytes, TextStyle& style) {
  // Only a run of sequences right after one another is bounded together;
  // the bytes between two runs are cells.
  std::size_t runEnd = std::string_view::npos;
  std::size_t run = 0;
  for (std::size_t at = bytes.find(kEscape); at != std::string_view::npos;
       at = bytes.find(kEscape, at + 1)) {
    if (at != runEnd) run = 0;
    const std::size_t length = SequenceLength(bytes.substr(at));
    if (length == 0 || run + length > kLongestRun) continue;
    ApplySequence(bytes.substr(at, length), style);
    run += length;
    runEnd = at + length;
    at = runEnd - 1;
  }
}

void FormattedToCells(std::string_view bytes, TextEncoding encoding, Text& cells,
                      ByteWidths& widths, LineStyles& styles) {
  cells.clear();
  widths.clear();
  styles.shown.clear();
  styles.before.clear();
  FormattedCells reader(bytes, encoding, styles.carried);
  FormattedCell cell;
  std::size_t from = 0;
  TextStyle before = styles.carried;
  while (reader.Next(cell)) {
    cells += static_cast<char>(cell.code);
    widths.push_back(static_cast<ByteWidths::value_type>(cell.end - from));
    styles.shown.push_back(cell.style);
    styles.before.push_back(before);
    before = reader.style();
    from = cell.end;
  }
  if (!widths.empty()) widths.back() += static_cast<ByteWidths::value_type>(reader.pos() - from);
  styles.carried = reader.style();
}

void AppendStyles(LineStyles& styles, std::size_t kept, const LineStyles& more) {
  for (auto [to, from] :
       {std::pair{&styles.shown, &more.shown}, std::pair{&styles.before, &more.before}}) {
    to->erase(to->begin(), to->end() - static_cast<std::ptrdiff_t>(std::min(kept, to->size())));
    to->insert(to->end(), from->begin(), from->end());
  }
  styles.carried = more.carried;
}

std::size_t WholeCells(std::string_view piece, TextEncoding encoding) {
  if (piece.size() <= kLongestCell) return piece.size();
  const std::size_t limit = piece.size() - kLongestCell;
  FormattedCells reader(piece, encoding);
  FormattedCell cell;
  std::size_t kept = 0;
  while (reader.Next(cell) && cell.end <= limit) kept = cell.end;
  return kept > 0 ? kept : piece.size();
}

}  // namespace paglet
