#pragma once
// The viewed file's text as PAGLET reads it: CP437 bytes as they are, or
// UTF-8 turned into CP437 characters of one cell each. Positions stay the
// file's bytes, so a line read from a UTF-8 file brings the byte width of
// each of its characters along.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dos/host_settings.h"
#include "pc/text.h"

namespace paglet {

enum class TextEncoding { Cp437, Utf8 };

// The file bytes of each character of a line, in order. An empty list means
// that every character is one byte (always so for a CP437 file).
using ByteWidths = std::vector<std::uint16_t>;

inline constexpr std::size_t kEncodingSampleBytes = 64 * 1024;
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Returns the encoding of a file that begins with `start`: its first
// kEncodingSampleBytes and, where the file goes on, up to 3 bytes more, so
// that a character cut by the sample's end is known and left uncounted. A
// forced choice decides alone. Otherwise it is UTF-8 after a byte-order
// mark, or when the sample's valid multi-byte characters before any Ctrl+Z
// outnumber its bytes that are not valid UTF-8.
TextEncoding DetectEncoding(std::string_view start, EncodingChoice choice);

// Turns every UTF-8 character of `bytes` into its CP437 cell, and every byte
// that is no part of a valid character into its own CP437 character.
// `widths` gets each character's width, or stays empty when all are one
// byte.
void Utf8ToCells(std::string_view bytes, Text& cells, ByteWidths& widths);
// Does the same, with each cell's character as the file has it in `chars` (0
// where the cell shows a byte that starts no character).
void Utf8ToCells(std::string_view bytes, Text& cells, ByteWidths& widths, std::u32string& chars);
// The cells alone, for a search, which wants no widths: runs of ASCII are
// taken whole.
void Utf8ToCells(std::string_view bytes, Text& cells);

// Returns how much of `piece` to take so that no character is cut: all of
// it, less the start of a character whose continuation stands in `after`,
// the bytes that follow it in the file.
std::size_t WholeCharacters(std::string_view piece, std::string_view after);

// Makes `widths` those of a line of which only the last `kept` characters
// are still wanted, followed by the next piece of it, `more` characters of
// widths `moreWidths`: what a line read in pieces keeps, and no more.
void AppendWidths(ByteWidths& widths, std::size_t kept, const ByteWidths& moreWidths,
                  std::size_t more);

// Returns the file bytes of the last `characters` characters of a line.
std::int64_t TrailingBytes(const ByteWidths& widths, std::size_t characters);

// Returns CP437 text as a file of this encoding holds it: for UTF-8 each
// character as its Unicode character, bytes below 128 as they are.
Text InFileEncoding(TextEncoding encoding, std::string_view text);

}  // namespace paglet
