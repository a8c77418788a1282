// Compressed data, well formed or damaged, decoded in reads of any size:
// whether the data was damaged never depends on where the reads were cut,
// nor does the text of sound data; nothing the data says makes the decoder
// misbehave. Before damage that a check at a frame's end finds, a library
// may have given out more or less of the frame, so there one text need
// only begin the other.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "check.h"
#include "dos/decompressor.h"

namespace {

using namespace paglet;
using fuzz::Require;

// A few bytes can stand for a great deal of text: enough of it is compared.
constexpr std::size_t kTextLimit = 4 << 20;

struct Decoded {
  std::string text;
  bool damaged = false;
  bool full = false;  // The limit was reached; what follows is not compared.
};

Decoded Decode(Compression format, std::span<const char> data, std::size_t readBytes) {
  Decompressor decoder(format);
  Decoded d;
  const TextSink keep = [&d](std::string_view text) {
    d.text.append(text.substr(0, kTextLimit - d.text.size()));
    d.full = d.text.size() >= kTextLimit;
    return !d.full;
  };
  for (std::size_t at = 0; at < data.size() && !d.full && !decoder.damaged(); at += readBytes) {
    decoder.Feed(data.subspan(at, std::min(readBytes, data.size() - at)), keep);
  }
  if (!d.full && !decoder.damaged()) decoder.Finish(keep);
  d.damaged = decoder.damaged();
  return d;
}

}  // namespace

// The input: a byte whose low two bits choose the format and whose others
// the size of the reads, then the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  constexpr Compression kFormats[] = {Compression::Gzip, Compression::Xz, Compression::Zstd,
                                      Compression::Bzip2};
  const Compression format = kFormats[data[0] & 3];
  const std::size_t readBytes = 1 + (data[0] >> 2);
  const std::span<const char> file(reinterpret_cast<const char*>(data + 1), size - 1);

  const Decoded whole = Decode(format, file, std::max<std::size_t>(file.size(), 1));
  const Decoded pieces = Decode(format, file, readBytes);
  const std::size_t compared = std::min(whole.text.size(), pieces.text.size());
  Require(whole.text.compare(0, compared, pieces.text, 0, compared) == 0,
          "the same text however the reads are cut");
  if (!whole.full && !pieces.full) {
    Require(whole.damaged == pieces.damaged, "damaged data found however the reads are cut");
    if (!whole.damaged)
      Require(whole.text == pieces.text, "all of the same text however the reads are cut");
  }
  return 0;
}
