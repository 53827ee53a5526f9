// The decoding helper's side: reads a picture file under limits on size, time and memory.
#pragma once

#include <FreeImage.h>

#include <cstdint>
#include <functional>

#include "platform/image_decode/helper_exit.h"

namespace image_decode {

// The picture, owned by the caller, or null and why.
struct DecodedFile {
    FIBITMAP* picture = nullptr;
    HelperExit refusal = kHelperDecoded;
};

// Decodes path, refusing pictures beyond maxPixels or larger than the file could hold;
// where the file's headers give the size cheaply, before the decoder allocates anything.
// The process's own time and memory limits are narrowed as soon as the picture's size is
// known. Where the format has a header-only load, onHeader gets that header before the
// pixels are decoded, and can stop the decoding by returning false.
DecodedFile DecodeFileWithinLimits(const char* path, std::uint64_t maxPixels,
                                   const std::function<bool(FIBITMAP*)>& onHeader);

} // namespace image_decode
