#pragma once
// Compressed files (gzip, xz, zstd, bzip2), known by their first bytes and
// decoded as they are read. A file may hold several members, streams or
// frames one after another: their texts follow each other, as the format's
// own tools give them.

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace paglet {

enum class Compression { None, Gzip, Xz, Zstd, Bzip2 };

// CompressionOf needs to see this much of a file: bzip2's magic and its
// first block's.
inline constexpr std::size_t kMagicBytes = 10;

// Returns the format the first bytes of a file announce, or None.
Compression CompressionOf(std::span<const char> firstBytes);
// Does the same for a host file, by its first bytes, leaving its position
// alone.
Compression CompressionOfFile(int fd);
// Returns "gzip", "xz", "zstd" or "bzip2", and an empty name for None.
std::string_view CompressionName(Compression format);

// Each format's library stands behind this one interface.
class StreamDecoder {
 public:
  enum class Status { Going, StreamEnd, Damaged };
  struct Result {
    std::size_t consumed = 0;
    std::size_t produced = 0;
    Status status = Status::Going;
  };
  virtual ~StreamDecoder() = default;
  // Decodes what it can of `in` into `out`. `atEnd` says that nothing
  // follows `in`.
  virtual Result Decode(std::span<const char> in, std::span<char> out, bool atEnd) = 0;
  // Makes the decoder ready for the next member or stream after a StreamEnd.
  virtual void Restart() = 0;
};

// Receives each piece of decoded text; false stops the decoding.
using TextSink = std::function<bool(std::string_view text)>;

class Decompressor {
 public:
  explicit Decompressor(Compression format);
  ~Decompressor();
  Decompressor(Decompressor&&) noexcept;
  Decompressor& operator=(Decompressor&&) noexcept;

  // Takes the next bytes of the compressed file. It returns false when
  // `sink` refused text; damaged data only ends the text (see damaged()).
  bool Feed(std::span<const char> in, const TextSink& sink);
  // The file has ended: the rest of the text goes to `sink`, and a stream
  // that was cut off counts as damaged.
  bool Finish(const TextSink& sink);
  // True once the data stopped making sense: what came before it is all the
  // text.
  bool damaged() const { return damaged_; }
  Compression format() const { return format_; }

 private:
  bool Run(std::span<const char> in, bool atEnd, const TextSink& sink);

  Compression format_ = Compression::None;
  std::unique_ptr<StreamDecoder> decoder_;
  std::vector<char> out_;
  bool betweenStreams_ = false;  // A stream ended and no byte of another came yet.
  bool damaged_ = false;
};

}  // namespace paglet
