// bzip2 is decoded through libbz2.

#include <bzlib.h>

#include <algorithm>
#include <climits>

#include "dos/stream_decoders.h"

namespace paglet {
namespace {

class Bzip2Decoder : public StreamDecoder {
 public:
  Bzip2Decoder() { Start(); }
  ~Bzip2Decoder() override { Stop(); }
  Bzip2Decoder(const Bzip2Decoder&) = delete;
  Bzip2Decoder& operator=(const Bzip2Decoder&) = delete;

  // The end flag goes unused: libbz2 answers BZ_OK when input runs short, and Decompressor::Finish
  // marks a stream cut off there as damaged.
  Result Decode(std::span<const char> in, std::span<char> out, bool) override {
    if (!ready_) return {0, 0, Status::Damaged};
    // The avail fields are unsigned int, so a larger span is cut to UINT_MAX and the rest is left
    // unconsumed.
    const auto inSize = static_cast<unsigned>(std::min<std::size_t>(in.size(), UINT_MAX));
    const auto outSize = static_cast<unsigned>(std::min<std::size_t>(out.size(), UINT_MAX));
    // libbz2 never writes through next_in.
    stream_.next_in = const_cast<char*>(in.data());
    stream_.avail_in = inSize;
    stream_.next_out = out.data();
    stream_.avail_out = outSize;
    const int result = BZ2_bzDecompress(&stream_);
    // libbz2 counts both fields down: 100 bytes given with 30 left means 70 consumed.
    Result step{inSize - stream_.avail_in, outSize - stream_.avail_out, Status::Going};
    if (result == BZ_STREAM_END) {
      step.status = Status::StreamEnd;
    } else if (result != BZ_OK) {
      step.status = Status::Damaged;
    }
    return step;
  }

  // A bzip2 stream, once ended, takes no more: the next one needs a new start.
  void Restart() override {
    // Start overwrites the stream, so the old state must be freed first or it leaks.
    Stop();
    Start();
  }

 private:
  void Start() {
    // Zeroed allocator fields make libbz2 use malloc and free.
    stream_ = bz_stream{};
    ready_ = BZ2_bzDecompressInit(&stream_, 0, 0) == BZ_OK;
  }
  void Stop() {
    if (ready_) BZ2_bzDecompressEnd(&stream_);
    ready_ = false;
  }

  bz_stream stream_{};
  bool ready_ = false;
};

}  // namespace

std::unique_ptr<StreamDecoder> MakeBzip2Decoder() { return std::make_unique<Bzip2Decoder>(); }

}  // namespace paglet
