// xz is decoded through liblzma.

#include <lzma.h>

#include <cstdint>

#include "dos/stream_decoders.h"

namespace paglet {
namespace {

class XzDecoder : public StreamDecoder {
 public:
  XzDecoder() { Start(); }
  ~XzDecoder() override { lzma_end(&stream_); }
  // stream_ points to state that liblzma allocated; a copy would free it a second time.
  XzDecoder(const XzDecoder&) = delete;
  XzDecoder& operator=(const XzDecoder&) = delete;

  Result Decode(std::span<const char> in, std::span<char> out, bool atEnd) override {
    // A decoder that could not be set up reports damage and takes no input.
    if (!ready_) return {0, 0, Status::Damaged};
    stream_.next_in = reinterpret_cast<const std::uint8_t*>(in.data());
    stream_.avail_in = in.size();
    stream_.next_out = reinterpret_cast<std::uint8_t*>(out.data());
    stream_.avail_out = out.size();
    // Concatenated streams, and the padding between them, are the
    // library's: only the file's end can end the last one.
    const lzma_ret result = lzma_code(&stream_, atEnd ? LZMA_FINISH : LZMA_RUN);
    // liblzma counts down the room left, so the difference is what this call used: 100 bytes in
    // with 30 left means 70 taken.
    Result step{in.size() - stream_.avail_in, out.size() - stream_.avail_out, Status::Going};
    if (result == LZMA_STREAM_END) {
      step.status = Status::StreamEnd;
    } else if (result != LZMA_OK && result != LZMA_BUF_ERROR) {
      // LZMA_BUF_ERROR is not damage: it says that no progress was possible with the input and
      // room given, so the status stays Going.
      step.status = Status::Damaged;
    }
    return step;
  }

  void Restart() override {
    lzma_end(&stream_);
    stream_ = LZMA_STREAM_INIT;
    Start();
  }

 private:
  // UINT64_MAX sets no limit on the decoder's memory.
  void Start() { ready_ = lzma_stream_decoder(&stream_, UINT64_MAX, LZMA_CONCATENATED) == LZMA_OK; }

  lzma_stream stream_ = LZMA_STREAM_INIT;
  bool ready_ = false;
};

}  // namespace

std::unique_ptr<StreamDecoder> MakeXzDecoder() { return std::make_unique<XzDecoder>(); }

}  // namespace paglet
