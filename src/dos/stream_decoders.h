#pragma once
// The libraries behind Decompressor, one file each.

#include <memory>

#include "dos/decompressor.h"

namespace paglet {

std::unique_ptr<StreamDecoder> MakeGzipDecoder();
std::unique_ptr<StreamDecoder> MakeXzDecoder();
std::unique_ptr<StreamDecoder> MakeZstdDecoder();
std::unique_ptr<StreamDecoder> MakeBzip2Decoder();

}  // namespace paglet
