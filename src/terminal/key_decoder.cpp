#include "terminal/key_decoder.h"

#include <array>
#include <optional>
#include <vector>

#include "pc/cp437.h"

namespace paglet {
namespace {

constexpr char kEsc = 0x1B;

// The DOS scan codes of one key alone and with each modifier; 0 where DOS
// has no code for the combination (such keys are dropped).
struct ScanCodes {
  unsigned char plain = 0;
  unsigned char shift = 0;
  unsigned char ctrl = 0;
  unsigned char alt = 0;
};

// Shift on the grey cursor keys gives the plain code, as on the PC.
constexpr ScanCodes kHome{scan::kHome, scan::kHome, scan::kCtrlHome, 0};
constexpr ScanCodes kEnd{scan::kEnd, scan::kEnd, scan::kCtrlEnd, 0};
constexpr ScanCodes kPgUp{scan::kPgUp, scan::kPgUp, scan::kCtrlPgUp, 0};
constexpr ScanCodes kPgDn{scan::kPgDn, scan::kPgDn, scan::kCtrlPgDn, 0};
constexpr ScanCodes kIns{scan::kIns, scan::kIns, 0, 0};
constexpr ScanCodes kDel{scan::kDel, scan::kDel, 0, 0};
constexpr ScanCodes kUp{scan::kUp, scan::kUp, 0, 0};
constexpr ScanCodes kDown{scan::kDown, scan::kDown, 0, 0};
constexpr ScanCodes kLeft{scan::kLeft, scan::kLeft, scan::kCtrlLeft, 0};
constexpr ScanCodes kRight{scan::kRight, scan::kRight, scan::kCtrlRight, 0};

constexpr ScanCodes FunctionKey(int n) {
  const auto i = static_cast<unsigned char>(n - 1);
  return {static_cast<unsigned char>(scan::kF1 + i), static_cast<unsigned char>(scan::kShiftF1 + i),
          static_cast<unsigned char>(scan::kCtrlF1 + i),
          static_cast<unsigned char>(scan::kAltF1 + i)};
}

// ESC [ n ~ (xterm, VT220; 7 and 8 are rxvt's Home and End, 11-15 the
// function keys of rxvt and old xterm). F11 and F12 have no code on the PC
// keyboard the program was written for.
struct TildeKey {
  int number = 0;
  ScanCodes codes;
};
constexpr std::array<TildeKey, 18> kTildeKeys{{
    {1, kHome},
    {2, kIns},
    {3, kDel},
    {4, kEnd},
    {5, kPgUp},
    {6, kPgDn},
    {7, kHome},
    {8, kEnd},
    {11, FunctionKey(1)},
    {12, FunctionKey(2)},
    {13, FunctionKey(3)},
    {14, FunctionKey(4)},
    {15, FunctionKey(5)},
    {17, FunctionKey(6)},
    {18, FunctionKey(7)},
    {19, FunctionKey(8)},
    {20, FunctionKey(9)},
    {21, FunctionKey(10)},
}};

// The keys sent as ESC [ 1 ; m X and as ESC O X.
struct LetterKey {
  char final = 0;
  ScanCodes codes;
};
constexpr std::array<LetterKey, 10> kLetterKeys{{
    {'A', kUp},
    {'B', kDown},
    {'C', kRight},
    {'D', kLeft},
    {'H', kHome},
    {'F', kEnd},
    {'P', FunctionKey(1)},
    {'Q', FunctionKey(2)},
    {'R', FunctionKey(3)},
    {'S', FunctionKey(4)},
}};

// The scan codes of the letter keys a-z, for Alt+letter.
constexpr std::array<unsigned char, 26> kLetterScans{
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,
};
constexpr unsigned char kAltDigitOne = 120;  // Alt+1..9, 0, - and = are 120..131.
constexpr unsigned char kShiftTab = 15;
constexpr unsigned char kCtrlAt = 3;

// The xterm modifier parameter is 1 + Shift(1) + Alt(2) + Ctrl(4).
constexpr int kModNone = 1;
constexpr int kModShift = 2;
constexpr int kModAlt = 3;
constexpr int kModCtrl = 5;

constexpr std::size_t kLongestSequence = 32;

DecodedKey Decoded(std::size_t length, Key key) { return {DecodedKey::Kind::Key, length, key}; }
DecodedKey Dropped(std::size_t length) { return {DecodedKey::Kind::Dropped, length, {}}; }
DecodedKey NeedMore() { return {DecodedKey::Kind::NeedMore, 0, {}}; }

// A sequence cut short waits for the rest, or drops what came once no more
// may follow or it has grown too long for any key.
DecodedKey Unfinished(std::string_view bytes, bool moreMayFollow) {
  if (moreMayFollow && bytes.size() < kLongestSequence) return NeedMore();
  return Dropped(bytes.size());
}

DecodedKey WithModifier(std::size_t length, const ScanCodes& codes, int modifier) {
  unsigned char code = 0;
  switch (modifier) {
    case kModNone: code = codes.plain; break;
    case kModShift: code = codes.shift; break;
    case kModCtrl: code = codes.ctrl; break;
    case kModAlt: code = codes.alt; break;
    default: break;
  }
  if (code == 0) return Dropped(length);
  return Decoded(length, Key::Extended(code));
}

const ScanCodes* FindTildeKey(int number) {
  for (const TildeKey& k : kTildeKeys) {
    if (k.number == number) return &k.codes;
  }
  return nullptr;
}

const ScanCodes* FindLetterKey(char final) {
  for (const LetterKey& k : kLetterKeys) {
    if (k.final == final) return &k.codes;
  }
  return nullptr;
}

// "5;3" -> {5, 3}; empty fields are 1; nullopt for anything but digits and
// ";" (private parameters are replies, never keys).
std::optional<std::vector<int>> Parameters(std::string_view text) {
  std::vector<int> values{0};
  bool digits = false;
  for (const char c : text) {
    if (c == ';') {
      if (!digits) values.back() = 1;
      values.push_back(0);
      digits = false;
    } else if (c >= '0' && c <= '9') {
      if (values.back() > 1000) return std::nullopt;
      values.back() = values.back() * 10 + (c - '0');
      digits = true;
    } else {
      return std::nullopt;
    }
  }
  if (!digits) values.back() = 1;
  return values;
}

bool IsFinal(char c) { return c >= 0x40 && c <= 0x7E; }

// Decodes ESC [ ..., with `bytes` starting at the ESC.
DecodedKey DecodeCsi(std::string_view bytes, bool moreMayFollow) {
  if (bytes.size() < 3) return Unfinished(bytes, moreMayFollow);
  if (bytes[2] == '[') {  // The Linux console's F1-F5 are ESC [ [ A .. E.
    if (bytes.size() < 4) return Unfinished(bytes, moreMayFollow);
    const char c = bytes[3];
    if (c >= 'A' && c <= 'E') return WithModifier(4, FunctionKey(c - 'A' + 1), kModNone);
    return Dropped(IsFinal(c) ? 4 : 3);
  }
  std::size_t pos = 2;
  while (pos < bytes.size() && bytes[pos] >= 0x30 && bytes[pos] <= 0x3F) ++pos;
  const std::string_view params = bytes.substr(2, pos - 2);
  // An rxvt terminal ends a key with Shift in "$", a byte that is otherwise
  // an intermediate; no key sends an intermediate, so "$" is always final.
  if (pos < bytes.size() && bytes[pos] != '$') {
    while (pos < bytes.size() && bytes[pos] >= 0x20 && bytes[pos] <= 0x2F) ++pos;
  }
  if (pos >= bytes.size()) return Unfinished(bytes, moreMayFollow);
  const char final = bytes[pos];
  if (!IsFinal(final) && final != '$') return Dropped(pos);  // Another key broke it off.
  const std::size_t length = pos + 1;
  if (length - 2 != params.size() + 1) return Dropped(length);  // It had intermediates.

  const auto p = Parameters(params);
  if (!p) return Dropped(length);
  const int first = (*p)[0];
  const int modifier = p->size() > 1 ? (*p)[1] : kModNone;

  switch (final) {
    case '~':
    case '^':
    case '$':
    case '@': {
      const ScanCodes* codes = FindTildeKey(first);
      if (!codes || p->size() > 2) return Dropped(length);
      if (final == '~') return WithModifier(length, *codes, modifier);
      if (p->size() > 1) return Dropped(length);
      const int rxvtModifier = final == '^' ? kModCtrl : final == '$' ? kModShift : 0;
      return WithModifier(length, *codes, rxvtModifier);
    }
    case 'Z':
      if (params.empty()) return Decoded(length, Key::Extended(kShiftTab));
      return Dropped(length);
    case 'a':
    case 'b':
    case 'c':
    case 'd':  // ESC [ a..d are rxvt's Shift+arrows.
      if (!params.empty()) return Dropped(length);
      return WithModifier(length, *FindLetterKey(static_cast<char>(final - 'a' + 'A')), kModShift);
    default: break;
  }
  const ScanCodes* codes = FindLetterKey(final);
  if (!codes || p->size() > 2 || (p->size() == 2 && first != 1)) return Dropped(length);
  return WithModifier(length, *codes, modifier);
}

Key AltKey(char c) {
  if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (c >= 'a' && c <= 'z') return Key::Extended(kLetterScans[c - 'a']);
  if (c >= '1' && c <= '9')
    return Key::Extended(static_cast<unsigned char>(kAltDigitOne + (c - '1')));
  if (c == '0') return Key::Extended(kAltDigitOne + 9);
  if (c == '-') return Key::Extended(kAltDigitOne + 10);
  if (c == '=') return Key::Extended(kAltDigitOne + 11);
  return {};
}

// Decodes ESC O ..., with `bytes` starting at the ESC. "ESC O" alone is
// Alt+O.
DecodedKey DecodeSs3(std::string_view bytes, bool moreMayFollow) {
  if (bytes.size() < 3) {
    if (moreMayFollow) return NeedMore();
    return Decoded(2, AltKey('O'));
  }
  std::size_t pos = 2;
  while (pos < bytes.size() && bytes[pos] >= '0' && bytes[pos] <= '9') ++pos;
  if (pos >= bytes.size()) return Unfinished(bytes, moreMayFollow);
  const char final = bytes[pos];
  if (pos == 2 && !IsFinal(final)) return Decoded(2, AltKey('O'));
  if (!IsFinal(final)) return Dropped(pos);
  const std::size_t length = pos + 1;
  const auto p = Parameters(bytes.substr(2, pos - 2));
  const int modifier = pos > 2 && p ? (*p)[0] : kModNone;
  if (final == 'M' && pos == 2) return Decoded(length, keys::kEnter);  // Keypad Enter.
  if (final >= 'a' && final <= 'd' && pos == 2) {  // ESC O a..d are rxvt's Ctrl+arrows.
    return WithModifier(length, *FindLetterKey(static_cast<char>(final - 'a' + 'A')), kModCtrl);
  }
  const ScanCodes* codes = FindLetterKey(final);
  if (!codes) return Dropped(length);
  return WithModifier(length, *codes, modifier);
}

DecodedKey DecodeEscape(std::string_view bytes, bool moreMayFollow) {
  if (bytes.size() == 1) {
    if (moreMayFollow) return NeedMore();
    return Decoded(1, keys::kEscape);
  }
  const char next = bytes[1];
  if (next == '[') return DecodeCsi(bytes, moreMayFollow);
  if (next == 'O') return DecodeSs3(bytes, moreMayFollow);
  if (next == kEsc) {
    // ESC ESC [ ... is rxvt's Alt with a cursor or function key: no DOS code.
    if (bytes.size() == 2) {
      if (moreMayFollow) return NeedMore();
      return Decoded(1, keys::kEscape);
    }
    if (bytes[2] != '[' && bytes[2] != 'O') return Decoded(1, keys::kEscape);
    const DecodedKey inner = DecodeEscape(bytes.substr(1), moreMayFollow);
    if (inner.kind == DecodedKey::Kind::NeedMore) return inner;
    return Dropped(inner.length + 1);
  }
  if (next >= 0x20 && next < 0x7F) {
    const Key alt = AltKey(next);
    if (!alt) return Dropped(2);
    return Decoded(2, alt);
  }
  // Alt with a control key has no DOS code; Alt with a non-ASCII character
  // drops only the Alt, and the character is typed.
  const auto byte = static_cast<unsigned char>(next);
  return Dropped(byte < 0x20 || byte == 0x7F ? 2 : 1);
}

DecodedKey TypedCharacter(std::string_view bytes, bool moreMayFollow) {
  const Utf8Sequence sequence = DecodeUtf8(bytes);
  switch (sequence.kind) {
    case Utf8Sequence::Kind::Incomplete:
      return moreMayFollow ? NeedMore() : Dropped(sequence.length);
    case Utf8Sequence::Kind::Invalid: return Dropped(sequence.length);
    case Utf8Sequence::Kind::Character: break;
  }
  const auto code = sequence.c >= 0x80 ? Cp437FromUnicode(sequence.c) : std::nullopt;
  if (!code) return Dropped(sequence.length);
  return Decoded(sequence.length, Key::Character(static_cast<char>(*code)));
}

}  // namespace

DecodedKey DecodeKey(std::string_view bytes, bool moreMayFollow) {
  const auto first = static_cast<unsigned char>(bytes[0]);
  if (first == kEsc) return DecodeEscape(bytes, moreMayFollow);
  if (first == 0x7F || first == 0x08) return Decoded(1, keys::kBackspace);
  if (first == 0x00) return Decoded(1, Key::Extended(kCtrlAt));
  if (first < 0x80) return Decoded(1, Key::Character(static_cast<char>(first)));
  return TypedCharacter(bytes, moreMayFollow);
}

}  // namespace paglet
