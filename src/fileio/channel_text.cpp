// A channel's text in the file's own encoding. A CP437 file takes the plain
// line reader's path untouched; a UTF-8 file is read as raw lines that are
// turned into CP437 cells here, at the boundary.

#include <array>

#include "fileio/channel.h"

namespace paglet {
namespace {

constexpr char kCtrlZ = 26;

}  // namespace

void Channel::TakeEncoding(EncodingChoice choice, std::optional<Failure>& failure) {
  // A character the sample's end cuts is read whole, to be left out.
  std::string start(kEncodingSampleBytes + 3, '\0');
  start.resize(ReadAt(0, std::span<char>(start.data(), start.size()), failure));
  encoding = DetectEncoding(start, choice);
  const bool marked = encoding == TextEncoding::Utf8 && start.starts_with(kUtf8ByteOrderMark);
  textStart = marked ? static_cast<std::int64_t>(kUtf8ByteOrderMark.size()) : 0;
  encodingChoice = choice;
  encodingSettled = !kept || choice == EncodingChoice::Cp437 || kept->ended() ||
                    start.size() == kEncodingSampleBytes + 3;
  judgedBytes = kept ? kept->keptBytes() : 0;
}

void Channel::JudgeEncodingAgain(std::optional<Failure>& failure) {
  if (!encodingSettled && kept->keptBytes() != judgedBytes) TakeEncoding(encodingChoice, failure);
  // The end seen after the last arrival changes no verdict.
  if (!encodingSettled && kept->ended()) encodingSettled = true;
}

bool Channel::AtFileTextEnd(std::optional<Failure>& failure) {
  // Before the byte-order mark has been passed, look past it without moving:
  // a copy reads the same channel byte for byte.
  if (Position() - 1 < textStart) {
    char next = 0;
    return ReadAt(textStart, std::span<char>(&next, 1), failure) == 0 || next == kCtrlZ;
  }
  return AtTextEnd(failure);
}

Text Channel::ReadFileLine(ByteWidths& widths, LineStyles* styles,
                           std::optional<Failure>& failure) {
  widths.clear();
  lastLineChars.clear();
  if (styles != nullptr) {
    styles->shown.clear();
    styles->before.clear();
  }
  if (encodingSettled && encoding == TextEncoding::Cp437 && !formatted) return ReadLine(failure);
  if (Position() - 1 < textStart) SetPosition(textStart + 1);
  const std::int64_t from = Position() - 1;
  Text raw = ReadLine(failure);
  if (!encodingSettled) {
    // The read may have waited for what decides it.
    JudgeEncodingAgain(failure);
    // A byte-order mark that came with this line is no text.
    if (from < textStart) raw.erase(0, static_cast<std::size_t>(textStart - from));
    if (encoding == TextEncoding::Cp437 && !formatted) return raw;
  }
  if (formatted) {
    if (raw.size() == kLinePieceBytes && lastLineEndBytes == 0) {
      // A piece ends after a whole cell; the next one has the rest whole.
      const std::size_t keep = WholeCells(raw, encoding);
      SetPosition(Position() - static_cast<std::int64_t>(raw.size() - keep));
      raw.resize(keep);
    }
    LineStyles unkept;
    Text cells;
    FormattedToCells(raw, encoding, cells, widths, styles != nullptr ? *styles : unkept);
    return cells;
  }
  if (raw.size() == kLinePieceBytes && lastLineEndBytes == 0) {
    // A piece ends before a character it would cut; the next one has it whole.
    std::array<char, 3> after{};
    const std::size_t got = ReadAt(Position() - 1, after, failure);
    const std::size_t keep = WholeCharacters(raw, std::string_view(after.data(), got));
    SetPosition(Position() - static_cast<std::int64_t>(raw.size() - keep));
    raw.resize(keep);
  }
  Text cells;
  Utf8ToCells(raw, cells, widths, lastLineChars);
  return cells;
}

}  // namespace paglet
