#pragma once
// The PC character set (code page 437) and its meeting points with Unicode.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace paglet {

// The glyph a PC screen shows for a code; 0-31 and 127 have glyphs too.
char32_t Cp437Glyph(std::uint8_t code);

// The code whose glyph is this character, for 0x80-0xFF and plain ASCII.
std::optional<std::uint8_t> Cp437FromUnicode(char32_t c);

// A stand-in of plain ASCII for terminals without UTF-8.
char Cp437Ascii(std::uint8_t code);

// Host texts are UTF-8, PAGLET's are CP437. Bytes below 128 pass unchanged.
std::string Cp437ToUtf8(std::string_view text);

// Characters with no CP437 code become `replacement`; returns nullopt for
// text that is not valid UTF-8 when no replacement may be made.
std::optional<std::string> Utf8ToCp437(std::string_view text,
                                       std::optional<char> replacement = '?');

// Decodes the UTF-8 character at `pos` and moves past it; nullopt, with
// `pos` unmoved, for a byte that starts no valid character: a stray or
// missing continuation, an overlong form, a surrogate, past U+10FFFF.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& pos);

// Appends the UTF-8 form of one character.
void AppendUtf8(std::string& out, char32_t c);

// Upper case the way DOS and PAGLET make it: a-z only, the rest of CP437
// stays as it is.
char UpperAz(char c);
std::string UpperCaseAz(std::string_view text);
bool EqualIgnoringAzCase(std::string_view a, std::string_view b);

}  // namespace paglet
