// gzip is decoded through zlib.

#include <zlib.h>

#include <algorithm>
#include <climits>

#include "dos/stream_decoders.h"

namespace paglet {
namespace {

// The window takes 15 bits, and 16 more ask for the gzip wrapper (header and
// CRC).
constexpr int kGzipWindowBits = 15 + 16;

// Each Decode call continues from the state the previous one left in stream_, so compressed data
// can arrive in pieces of any size.
class GzipDecoder : public StreamDecoder {
 public:
  GzipDecoder() { ready_ = inflateInit2(&stream_, kGzipWindowBits) == Z_OK; }
  ~GzipDecoder() override {
    if (ready_) inflateEnd(&stream_);
  }
  GzipDecoder(const GzipDecoder&) = delete;
  GzipDecoder& operator=(const GzipDecoder&) = delete;

  Result Decode(std::span<const char> in, std::span<char> out, bool) override {
    if (!ready_) return {0, 0, Status::Damaged};
    // zlib counts in uInt, which can be narrower than size_t. A larger span is handled in part,
    // and the returned counts tell how far it got.
    const auto inSize = static_cast<uInt>(std::min<std::size_t>(in.size(), UINT_MAX));
    const auto outSize = static_cast<uInt>(std::min<std::size_t>(out.size(), UINT_MAX));
    // zlib never writes through next_in.
    stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    stream_.avail_in = inSize;
    stream_.next_out = reinterpret_cast<Bytef*>(out.data());
    stream_.avail_out = outSize;
    const int result = inflate(&stream_, Z_NO_FLUSH);
    // zlib leaves the unused amounts in the avail fields: 100 bytes offered with 40 left means 60
    // consumed.
    Result step{inSize - stream_.avail_in, outSize - stream_.avail_out, Status::Going};
    if (result == Z_STREAM_END) {
      step.status = Status::StreamEnd;
    } else if (result != Z_OK && result != Z_BUF_ERROR) {
      step.status = Status::Damaged;
    }
    return step;
  }

  // After a stream end, inflate needs this reset before it can decode another gzip stream.
  void Restart() override {
    if (ready_) ready_ = inflateReset(&stream_) == Z_OK;
  }

 private:
  z_stream stream_{};
  bool ready_ = false;
};

}  // namespace

std::unique_ptr<StreamDecoder> MakeGzipDecoder() { return std::make_unique<GzipDecoder>(); }

}  // namespace paglet
