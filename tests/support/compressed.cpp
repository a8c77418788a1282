/*
 * Compresses a string held in memory with the library of the chosen format. Compressed picks the
 * encoder, and the four encoders share one pattern: make room for the worst case, compress in a
 * single call, then shrink the string to the bytes written. A library error is thrown, so a test
 * does not go on with partial data.
 */
#include "support/compressed.h"

#include <bzlib.h>
#include <lzma.h>
#include <zlib.h>
#include <zstd.h>

#include <cstdint>
#include <stdexcept>

namespace paglet::test {
namespace {

std::string Gzip(std::string_view text) {
  z_stream z{};
  // Sixteen more window bits ask for a gzip wrapper rather than zlib's.
  if (deflateInit2(&z, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("deflateInit2");
  // The bound depends on the stream's settings, so it is asked for after deflateInit2. With that
  // much room, one deflate call with Z_FINISH can reach the end of the stream.
  std::string out(deflateBound(&z, text.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  if (deflate(&z, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("deflate");
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

std::string Xz(std::string_view text) {
  std::string out(lzma_stream_buffer_bound(text.size()), '\0');
  // The encoder starts writing at this position and moves it on, so it must begin at 0 and ends as
  // the length.
  std::size_t size = 0;
  if (lzma_easy_buffer_encode(
          6, LZMA_CHECK_CRC64, nullptr, reinterpret_cast<const std::uint8_t*>(text.data()),
          text.size(), reinterpret_cast<std::uint8_t*>(out.data()), &size, out.size()) != LZMA_OK)
    throw std::runtime_error("lzma_easy_buffer_encode");
  out.resize(size);
  return out;
}

std::string Zstd(std::string_view text) {
  std::string out(ZSTD_compressBound(text.size()), '\0');
  const std::size_t size = ZSTD_compress(out.data(), out.size(), text.data(), text.size(), 3);
  // The result is either a length or an error code in the same type, so it is tested before it is
  // used as a size.
  if (ZSTD_isError(size)) throw std::runtime_error("ZSTD_compress");
  out.resize(size);
  return out;
}

std::string Bzip2(std::string_view text) {
  // The margin is one percent and a constant: 1000 bytes get 1000 + 10 + 601 = 1611. The variable
  // goes in as the capacity and comes back as the length.
  auto size = static_cast<unsigned>(text.size() + text.size() / 100 + 601);
  std::string out(size, '\0');
  if (BZ2_bzBuffToBuffCompress(out.data(), &size, const_cast<char*>(text.data()),
                               static_cast<unsigned>(text.size()), 9, 0, 0) != BZ_OK)
    throw std::runtime_error("BZ2_bzBuffToBuffCompress");
  out.resize(size);
  return out;
}

}  // namespace

std::string Compressed(Compression format, std::string_view text) {
  switch (format) {
    case Compression::Gzip: return Gzip(text);
    case Compression::Xz: return Xz(text);
    case Compression::Zstd: return Zstd(text);
    case Compression::Bzip2: return Bzip2(text);
    case Compression::None: break;
  }
  return std::string(text);
}

}  // namespace paglet::test
