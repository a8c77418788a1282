#include "soak/soak_keys.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>

namespace paglet::soak {
namespace {

Key Ch(char c) { return Key::Character(c); }
Key Ext(unsigned char scan) { return Key::Extended(scan); }

// Letters that, pressed in the viewer or a dialog, can change no file:
// typed texts are made of these alone.
constexpr std::string_view kSafeText = "ABFGHIJKMNQTUWXZ0123456789.*?\\ ";

const std::vector<Key>& PageKeys() {
  static const std::vector<Key> keys = {
      Ext(scan::kPgDn),
      Ext(scan::kPgDn),
      Ext(scan::kPgDn),
      Ext(scan::kPgUp),
      Ext(scan::kPgUp),
      Ext(scan::kCtrlPgDn),
      Ext(scan::kCtrlPgUp),
      Ch(' '),
      keys::kEnter,
      Ch('1'),
      Ch('2'),
      Ch('3'),
      Ch('4'),
      Ch('5'),
      Ch('6'),
      Ch('7'),
      Ch('8'),
      Ch('9'),
      Ch('0'),
  };
  return keys;
}

const std::vector<Key>& OtherKeys() {
  static const std::vector<Key> keys = {
      // These are the toggles.
      Ch('B'),
      Ch('D'),
      Ch('F'),
      Ch('L'),
      Ch('N'),
      Ch('R'),
      Ch('T'),
      Ch('.'),
      Ch('b'),
      Ch('t'),
      // These move the review cursor.
      Ext(scan::kUp),
      Ext(scan::kDown),
      Ext(scan::kLeft),
      Ext(scan::kRight),
      Ext(scan::kHome),
      Ext(scan::kEnd),
      Ext(scan::kCtrlLeft),
      Ext(scan::kCtrlRight),
      // These show the page again, help, the status and the key line ("/"
      // announces it too, but typed at the prompt it would start an editor
      // command of what follows).
      Ch('S'),
      Ch('H'),
      Ch('h'),
      Ch('I'),
      Ch('?'),
      // These leave.
      keys::kEscape,
      keys::kEscape,
      keys::kEscape,
      // The viewer takes these as any other key.
      Ch('W'),
      Ch('J'),
      Ch('K'),
      Ch('M'),
      Ch('Q'),
      Ch('U'),
      Ch('X'),
      Ch('Z'),
      keys::kTab,
      keys::kBackspace,
      keys::kCtrlC,
      Ch('\x1a'),
      Ch('\xe9'),
      Ext(scan::kDel),
      Ext(scan::kIns),
      Ext(scan::kF1),
      Ext(scan::kShiftF1 + 2),
      Ext(scan::kCtrlEnd),
      Ext(scan::kCtrlHome),
      Ext(scan::kAltF1 + 5),
      Ext(15),
      Ext(200),
  };
  return keys;
}

template <typename T>
const T& Pick(std::mt19937_64& random, const std::vector<T>& from) {
  return from[random() % from.size()];
}

void Type(KeyDraw& draw, std::string_view text) {
  for (const char c : text) draw.keys.push_back(Ch(c));
}

std::string SafeText(std::mt19937_64& random, std::size_t most) {
  std::string text;
  for (std::size_t n = random() % (most + 1); n > 0; --n)
    text += kSafeText[random() % kSafeText.size()];
  return text;
}

std::string DosName(std::string host) {
  std::transform(host.begin(), host.end(), host.begin(), [](char c) {
    return c == '/' ? '\\' : c >= 'a' && c <= 'z' ? c - 32 : c;
  });
  return host;
}

// A name at the file-name prompt: a file, a pattern, a folder, the
// listing, or a name that leads nowhere.
KeyDraw NameAtPrompt(std::mt19937_64& random, const DrawContext& context) {
  KeyDraw draw;
  static const std::vector<std::string> kOthers = {
      "FIG200\\*.TXT", "FIG200\\F1*.*",       "*.*", "FIG200\\", "?", "NIX.TXT/true",
      "NIX9.TXT",      "FIG200\\..\\BIG.TXT",
  };
  switch (random() % 3) {
    case 0: Type(draw, DosName(Pick(random, context.names))); break;
    case 1: Type(draw, Pick(random, kOthers)); break;
    default: Type(draw, SafeText(random, 20)); break;
  }
  draw.keys.push_back(keys::kEnter);
  return draw;
}

KeyDraw Flood(std::mt19937_64& random) {
  KeyDraw draw{.typedAhead = true};
  for (int n = 2 + static_cast<int>(random() % 30); n > 0; --n) {
    draw.keys.push_back(random() % 3 == 0 ? Pick(random, OtherKeys()) : Pick(random, PageKeys()));
  }
  return draw;
}

// It searches forward and back.
KeyDraw Search(std::mt19937_64& random) {
  KeyDraw draw;
  draw.keys.push_back(Ch(random() % 2 == 0 ? '>' : '<'));
  static const std::vector<std::string> kTexts = {"LINE", "x", "\t", "WIN", "1", "AB.TXT", "ZZZ"};
  Type(draw, random() % 2 == 0 ? Pick(random, kTexts) : SafeText(random, 70));
  draw.keys.push_back(random() % 8 == 0 ? keys::kEscape : keys::kEnter);
  return draw;
}

// It opens the file-operations dialog, does one operation and leaves.
KeyDraw FileOperation(std::mt19937_64& random, DrawContext& context) {
  KeyDraw draw;
  draw.keys.push_back(Ch('O'));
  // A name no file has yet, so that the operation goes through.
  const std::string target = "Q" + std::to_string(context.draws % 10000000) + ".TXT";
  unsigned choice = random() % 9;
  // Standard input's name is no file of its own to copy onto; and help has
  // no dialog, so the name typed there is commands: only one of safe
  // letters is typed.
  const bool safeName = context.viewedSpec.find_first_not_of(kSafeText) == std::string::npos;
  if (choice == 1 && (context.viewingInput || !safeName)) choice = 0;
  switch (choice) {
    case 0:  // A copy, then the menu again.
      Type(draw, "C" + target);
      draw.keys.push_back(keys::kEnter);
      draw.keys.push_back(keys::kEscape);
      draw.mayChange = {target};
      break;
    case 1:  // A copy onto itself, by the name it was opened with, is refused.
      draw.keys.push_back(Ch('C'));
      Type(draw, context.viewedSpec);
      draw.keys.push_back(keys::kEnter);
      draw.keys.push_back(keys::kEnter);
      draw.keys.push_back(keys::kEscape);
      // Help has no dialog: there the name's letters are commands, P too.
      draw.mayChange = {"*"};
      break;
    case 2: {  // Only a typed Y deletes; N, Enter and Right arrow keep the file.
      static const std::vector<Key> kAnswers = {Ch('Y'), Ch('y'), Ch('N'), keys::kEnter,
                                                Ext(scan::kRight)};
      const Key& answer = Pick(random, kAnswers);
      draw.keys.push_back(Ch('D'));
      draw.keys.push_back(answer);
      draw.keys.push_back(keys::kEnter);
      draw.keys.push_back(keys::kEscape);
      if (answer == Ch('Y') || answer == Ch('y')) draw.mayChange = {context.viewed};
      break;
    }
    case 3:  // A rename leaves the dialog; its field offers no name.
      if (random() % 4 == 0) {
        draw.keys.push_back(Ch('R'));
        draw.keys.push_back(Ext(scan::kRight));
        draw.keys.push_back(keys::kEnter);
        draw.keys.push_back(keys::kEscape);
        break;
      }
      Type(draw, "R" + target);
      draw.keys.push_back(keys::kEnter);
      // Refused, the dialog stays open.
      if (context.viewingInput) draw.keys.push_back(keys::kEscape);
      draw.mayChange = {context.viewed, target};
      break;
    case 8:  // A rename onto a file that exists is refused and the name asked again.
      Type(draw, "R.\\NIX.TXT");
      for (const Key k : {keys::kEnter, keys::kEscape, keys::kEscape, keys::kEscape})
        draw.keys.push_back(k);
      // Help has no dialog: there the letters are commands, P too.
      draw.mayChange = {"*"};
      // Once that file is gone, the rename goes through.
      if (!std::filesystem::exists("nix.txt")) draw.mayChange = {"*", context.viewed, "NIX.TXT"};
      break;
    case 4:  // The listing is walked a little.
      draw.keys.push_back(Ch('L'));
      for (int n = static_cast<int>(random() % 6); n > 0; --n)
        draw.keys.push_back(Pick(random, OtherKeys()));
      draw.keys.push_back(keys::kEscape);
      break;
    case 5:  // The version is shown, then the dialog left.
      draw.keys.push_back(Ch('V'));
      draw.keys.push_back(keys::kEnter);
      draw.keys.push_back(keys::kEscape);
      break;
    case 6:  // The shell has no terminal to read and ends at once.
      draw.keys.push_back(Ch('S'));
      draw.keys.push_back(keys::kEnter);
      draw.keys.push_back(keys::kEscape);
      break;
    default:  // No choice is made at all.
      Type(draw, SafeText(random, 2));
      draw.keys.push_back(keys::kEscape);
      break;
  }
  return draw;
}

// Capture: lines marked by the cursor keys, then abandoned, printed, or
// saved under the name offered (PAGLET.CAP), appended to when it is there.
// While PAGLET.CAP itself is viewed that name is refused and asked for
// again: no save is drawn there.
KeyDraw Capture(std::mt19937_64& random, const DrawContext& context) {
  KeyDraw draw{.mayChange = {"PAGLET.CAP", "*"}};
  draw.keys.push_back(Ch('C'));
  static const std::vector<Key> kMarking = {Ext(scan::kUp), Ext(scan::kDown), Ext(scan::kHome),
                                            Ext(scan::kEnd)};
  for (int n = static_cast<int>(random() % 5); n > 0; --n)
    draw.keys.push_back(Pick(random, kMarking));
  static const std::vector<std::string_view> kEndings = {"\x1b",     "P",    "S\r\r",
                                                         "XS\r\r\r", "XP\r", "X\x1b"};
  static const std::vector<std::string_view> kUnsaved = {"\x1b", "P", "XP\r", "X\x1b"};
  Type(draw, Pick(random, context.viewed == "PAGLET.CAP" ? kUnsaved : kEndings));
  return draw;
}

// It starts the editor, whose command ("true") changes nothing.
KeyDraw Editor(const DrawContext& context) {
  if (context.viewingInput) return {.keys = {Ch('E'), keys::kEnter}};
  return {.keys = {Ch('E')}};
}

}  // namespace

KeyDraw DrawKeys(std::mt19937_64& random, DrawContext& context) {
  ++context.draws;
  const unsigned roll = random() % 100;
  if (roll < 40) return {.keys = {Pick(random, PageKeys())}};
  if (roll < 67) return {.keys = {Pick(random, OtherKeys())}};
  if (roll < 70) return Capture(random, context);
  if (roll < 74) return {.keys = {Ch('P')}, .mayChange = {"*"}};
  if (roll < 82) return NameAtPrompt(random, context);
  if (roll < 87) return Flood(random);
  if (roll < 93) return Search(random);
  if (roll < 98) return FileOperation(random, context);
  if (roll < 99) return Editor(context);
  KeyDraw typed;
  Type(typed, SafeText(random, 10));
  return typed;
}

std::string KeyName(Key key) {
  static constexpr std::array<std::pair<unsigned char, std::string_view>, 14> kNames = {{
      {scan::kPgDn, "PgDn"},
      {scan::kPgUp, "PgUp"},
      {scan::kCtrlPgDn, "^PgDn"},
      {scan::kCtrlPgUp, "^PgUp"},
      {scan::kUp, "Up"},
      {scan::kDown, "Down"},
      {scan::kLeft, "Left"},
      {scan::kRight, "Right"},
      {scan::kHome, "Home"},
      {scan::kEnd, "End"},
      {scan::kDel, "Del"},
      {scan::kIns, "Ins"},
      {scan::kF1, "F1"},
      {scan::kCtrlEnd, "^End"},
  }};
  if (key.IsExtended()) {
    for (const auto& [code, name] : kNames) {
      if (code == key.scan()) return std::string(name);
    }
    return "0;" + std::to_string(key.scan());
  }
  if (!key) return "?";
  if (key == keys::kEnter) return "Enter";
  if (key == keys::kEscape) return "Esc";
  if (key == keys::kTab) return "Tab";
  if (key == keys::kBackspace) return "BkSp";
  const auto c = static_cast<unsigned char>(key.character());
  if (c < 32 || c > 126) return "#" + std::to_string(c);
  return std::string("'") + static_cast<char>(c) + "'";
}

}  // namespace paglet::soak
