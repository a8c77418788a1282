// zstd is decoded through libzstd.

#include <zstd.h>

#include <string>
#include <string_view>

#include "dos/stream_decoders.h"

namespace paglet {
namespace {

class ZstdDecoder : public StreamDecoder {
 public:
  ZstdDecoder() : context_(ZSTD_createDCtx()) {}
  ~ZstdDecoder() override { ZSTD_freeDCtx(context_); }
  ZstdDecoder(const ZstdDecoder&) = delete;
  ZstdDecoder& operator=(const ZstdDecoder&) = delete;

  Result Decode(std::span<const char> in, std::span<char> out, bool atEnd) override {
    if (context_ == nullptr) return {0, 0, Status::Damaged};
    // A frame's first four bytes name its format, and libzstd judges an
    // older format's frame by whether they arrive in one read: they are
    // gathered first, and only today's frames and skippable ones are taken,
    // so that no damage depends on where the reads were cut.
    std::string_view given(in.data(), in.size());
    const std::size_t held = held_.size();
    if (atFrameStart_) {
      if (held + in.size() < kMagicBytes) {
        held_.append(given);
        return {in.size(), 0, atEnd ? Status::Damaged : Status::Going};
      }
      if (held > 0) {
        held_.append(given);
        given = held_;
      }
      atFrameStart_ = false;
      if (!IsKnownFrame(given.substr(0, kMagicBytes))) return {in.size(), 0, Status::Damaged};
    }
    ZSTD_inBuffer input{given.data(), given.size(), 0};
    ZSTD_outBuffer output{out.data(), out.size(), 0};
    const std::size_t result = ZSTD_decompressStream(context_, &output, &input);
    held_.clear();
    // The bytes held from earlier reads were taken then.
    Result step{input.pos > held ? input.pos - held : 0, output.pos, Status::Going};
    if (ZSTD_isError(result)) {
      step.status = Status::Damaged;
    } else if (result == 0) {
      // A frame is whole and all its text given out; the next call begins
      // the next frame.
      step.status = Status::StreamEnd;
    }
    return step;
  }

  void Restart() override {
    ZSTD_DCtx_reset(context_, ZSTD_reset_session_only);
    atFrameStart_ = true;
  }

 private:
  static constexpr std::size_t kMagicBytes = 4;

  static bool IsKnownFrame(std::string_view magic) {
    return magic == "\x28\xb5\x2f\xfd" || IsSkippableZstdFrame(magic);
  }

  ZSTD_DCtx* context_ = nullptr;
  bool atFrameStart_ = true;
  std::string held_;  // Between calls it holds a frame's first bytes, fewer than four.
};

}  // namespace

bool IsSkippableZstdFrame(std::string_view bytes) {
  return bytes.size() >= 4 && (static_cast<unsigned char>(bytes[0]) & 0xf0) == 0x50 &&
         bytes.substr(1, 3) == "\x2a\x4d\x18";
}

std::unique_ptr<StreamDecoder> MakeZstdDecoder() { return std::make_unique<ZstdDecoder>(); }

}  // namespace paglet
