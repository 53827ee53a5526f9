// The decoding helper's side: reads a picture file under limits on size, time and memory.
#pragma once

#include <FreeImage.h>

#include <cstdint>
#include <functional>

namespace image_decode {

// Decodes path, refusing pictures beyond maxPixels or larger than the file could hold.
// The process's own time and memory limits are narrowed as soon as the picture's size is
// known. Where the format has a header-only load, onHeader gets that header before the
// pixels are decoded, and can stop the decoding by returning false. Returns the picture,
// or null.
FIBITMAP* DecodeFileWithinLimits(const char* path, std::uint64_t maxPixels,
                                 const std::function<bool(FIBITMAP*)>& onHeader);

} // namespace image_decode
