// zstd through libzstd.

#include <zstd.h>

#include "dos/stream_decoders.h"

namespace paglet {
namespace {

class ZstdDecoder : public StreamDecoder {
 public:
  ZstdDecoder() : context_(ZSTD_createDCtx()) {}
  ~ZstdDecoder() override { ZSTD_freeDCtx(context_); }
  ZstdDecoder(const ZstdDecoder&) = delete;
  ZstdDecoder& operator=(const ZstdDecoder&) = delete;

  Result Decode(std::span<const char> in, std::span<char> out, bool) override {
    if (context_ == nullptr) return {0, 0, Status::Damaged};
    ZSTD_inBuffer input{in.data(), in.size(), 0};
    ZSTD_outBuffer output{out.data(), out.size(), 0};
    const std::size_t result = ZSTD_decompressStream(context_, &output, &input);
    Result step{input.pos, output.pos, Status::Going};
    if (ZSTD_isError(result)) {
      step.status = Status::Damaged;
    } else if (result == 0) {
      // A frame is whole and all its text given out; the next call begins
      // the next frame.
      step.status = Status::StreamEnd;
    }
    return step;
  }

  void Restart() override { ZSTD_DCtx_reset(context_, ZSTD_reset_session_only); }

 private:
  ZSTD_DCtx* context_ = nullptr;
};

}  // namespace

std::unique_ptr<StreamDecoder> MakeZstdDecoder() { return std::make_unique<ZstdDecoder>(); }

}  // namespace paglet
