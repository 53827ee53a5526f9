#include "platform/image_decode/decode_client.h"

#include "platform/image_decode/decode_limits.h"
#include "platform/image_decode/decode_run.h"

namespace image_decode {

// The image library has known faults on damaged files (crashes, endless loops, huge
// allocations), so it never sees the file in this process.
LoadStatus LoadImageFile(const char* path, fipWinImage& image) {
    DecodeLimits limits;
    limits.maxPixels = MaxConvertiblePixels();
    return DecodeInHelper(DecodeHelperPath(), path, limits, image);
}

} // namespace image_decode
