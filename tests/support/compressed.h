#pragma once
// Compressed test data made with each format's own library, so that a test
// needs none of the formats' tools.

#include <string>
#include <string_view>

#include "dos/decompressor.h"

namespace paglet::test {

// Returns `text` as one gzip member, xz stream, zstd frame or bzip2 stream.
std::string Compressed(Compression format, std::string_view text);

// These are the formats, for tables of cases.
inline constexpr Compression kCompressions[] = {Compression::Gzip, Compression::Xz,
                                                Compression::Zstd, Compression::Bzip2};

}  // namespace paglet::test
