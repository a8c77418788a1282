#include "dos/decompressor.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "dos/stream_decoders.h"

namespace paglet {
namespace {

constexpr std::size_t kTextPieceBytes = 256 * 1024;

struct Magic {
  Compression format = Compression::None;
  std::string_view bytes;
};

constexpr std::array<Magic, 3> kMagicNumbers = {{
    {Compression::Gzip, std::string_view("\x1f\x8b", 2)},
    {Compression::Xz, std::string_view("\xfd"
                                       "7zXZ\0",
                                       6)},
    {Compression::Zstd, std::string_view("\x28\xb5\x2f\xfd", 4)},
}};

bool StartsWith(std::span<const char> bytes, std::string_view prefix) {
  return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

// "BZh" and a block size alone are too common at the start of a text: the
// first block's magic (the digits of pi), or an empty stream's end (those of
// the square root of pi), must follow.
bool IsBzip2(std::span<const char> bytes) {
  if (bytes.size() < 10 || !StartsWith(bytes, "BZh") || bytes[3] < '1' || bytes[3] > '9')
    return false;
  const std::span<const char> next = bytes.subspan(4, 6);
  return StartsWith(next, "\x31\x41\x59\x26\x53\x59") ||
         StartsWith(next, "\x17\x72\x45\x38\x50\x90");
}

std::unique_ptr<StreamDecoder> DecoderFor(Compression format) {
  switch (format) {
    case Compression::Gzip: return MakeGzipDecoder();
    case Compression::Xz: return MakeXzDecoder();
    case Compression::Zstd: return MakeZstdDecoder();
    case Compression::Bzip2: return MakeBzip2Decoder();
    case Compression::None: break;
  }
  return nullptr;
}

}  // namespace

Compression CompressionOf(std::span<const char> firstBytes) {
  for (const Magic& magic : kMagicNumbers) {
    if (StartsWith(firstBytes, magic.bytes)) return magic.format;
  }
  if (IsSkippableZstdFrame(std::string_view(firstBytes.data(), firstBytes.size())))
    return Compression::Zstd;
  if (IsBzip2(firstBytes)) return Compression::Bzip2;
  return Compression::None;
}

Compression CompressionOfFile(int fd) {
  std::array<char, kMagicBytes> first{};
  const ssize_t got = pread(fd, first.data(), first.size(), 0);
  if (got <= 0) return Compression::None;
  return CompressionOf(std::span<const char>(first.data(), static_cast<std::size_t>(got)));
}

std::string_view CompressionName(Compression format) {
  switch (format) {
    case Compression::Gzip: return "gzip";
    case Compression::Xz: return "xz";
    case Compression::Zstd: return "zstd";
    case Compression::Bzip2: return "bzip2";
    case Compression::None: break;
  }
  return {};
}

Decompressor::Decompressor(Compression format)
    : format_(format), decoder_(DecoderFor(format)), out_(kTextPieceBytes) {
  damaged_ = decoder_ == nullptr;
}

Decompressor::~Decompressor() = default;
Decompressor::Decompressor(Decompressor&&) noexcept = default;
Decompressor& Decompressor::operator=(Decompressor&&) noexcept = default;

bool Decompressor::Feed(std::span<const char> in, const TextSink& sink) {
  return Run(in, false, sink);
}

bool Decompressor::Finish(const TextSink& sink) {
  const bool taken = Run({}, true, sink);
  // A file that ends inside a stream lost the rest of it.
  if (!betweenStreams_) damaged_ = true;
  return taken;
}

bool Decompressor::Run(std::span<const char> in, bool atEnd, const TextSink& sink) {
  while (!damaged_) {
    if (betweenStreams_) {
      // Whatever follows a stream is taken for the next one; bytes that are
      // not one are damage, as they would be anywhere else.
      if (in.empty()) return true;
      decoder_->Restart();
      betweenStreams_ = false;
    }
    const StreamDecoder::Result step = decoder_->Decode(in, out_, atEnd);
    in = in.subspan(step.consumed);
    if (step.produced > 0 && !sink(std::string_view(out_.data(), step.produced))) return false;
    if (step.status == StreamDecoder::Status::Damaged) {
      damaged_ = true;
    } else if (step.status == StreamDecoder::Status::StreamEnd) {
      betweenStreams_ = true;
    } else if (step.consumed == 0 && step.produced == 0) {
      // A decoder that takes nothing it is given can make nothing of it.
      if (!in.empty()) damaged_ = true;
      return true;
    } else if (in.empty() && step.produced < out_.size()) {
      return true;  // All it was given is decoded, and nothing more waits in it.
    }
  }
  return true;
}

}  // namespace paglet
