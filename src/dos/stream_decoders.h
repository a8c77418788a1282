#pragma once
// The libraries behind Decompressor, one file each.

#include <memory>
#include <string_view>

#include "dos/decompressor.h"

namespace paglet {

std::unique_ptr<StreamDecoder> MakeGzipDecoder();
std::unique_ptr<StreamDecoder> MakeXzDecoder();
std::unique_ptr<StreamDecoder> MakeZstdDecoder();
std::unique_ptr<StreamDecoder> MakeBzip2Decoder();

// True for a zstd frame that holds no text, with magic 0x184D2A50 to
// 0x184D2A5F; a file may begin with one.
bool IsSkippableZstdFrame(std::string_view bytes);

}  // namespace paglet
