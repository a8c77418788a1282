#pragma once
// The PC character set (code page 437) and its meeting points with Unicode.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace paglet {

// Returns the glyph a PC screen shows for a code; 0-31 and 127 have glyphs
// too.
char32_t Cp437Glyph(std::uint8_t code);

// Returns the code whose glyph is this character: ASCII as itself, and
// anything else only where a code from 0x80 to 0xFF shows it.
std::optional<std::uint8_t> Cp437FromUnicode(char32_t c);

// Returns a stand-in of plain ASCII, for terminals without UTF-8.
char Cp437Ascii(std::uint8_t code);

// Host texts are UTF-8, PAGLET's are CP437. Bytes below 128 pass unchanged.
std::string Cp437ToUtf8(std::string_view text);

// One UTF-8 sequence read from the front of some bytes. Only the shortest
// form of a character up to U+10FFFF and no surrogate is a character, so no
// overlong form can smuggle in a "/" or a line end.
struct Utf8Sequence {
  enum class Kind {
    Character,   // The character is `c`, in `length` bytes.
    Invalid,     // The first `length` bytes (at least one) start no character.
    Incomplete,  // All `length` bytes begin a character that is cut off.
  };
  Kind kind = Kind::Invalid;
  char32_t c = 0;
  std::size_t length = 0;
};
// `bytes` must not be empty.
Utf8Sequence DecodeUtf8(std::string_view bytes);

// Characters with no CP437 code, and each byte that is not UTF-8, become
// `replacement`; without a replacement such text gives nullopt.
std::optional<std::string> Utf8ToCp437(std::string_view text,
                                       std::optional<char> replacement = '?');

void AppendUtf8(std::string& out, char32_t c);

// Upper case is made the way DOS makes it: only a-z change, and the rest of
// CP437 stays as it is.
char UpperAz(char c);
std::string UpperCaseAz(std::string_view text);
bool EqualIgnoringAzCase(std::string_view a, std::string_view b);

// These take the spaces off the ends of a text, the way every entry is
// cleaned.
std::string_view TrimLeading(std::string_view text);
std::string_view TrimTrailing(std::string_view text);
std::string_view Trim(std::string_view text);

}  // namespace paglet
