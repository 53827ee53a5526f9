#include "platform/image_decode/decode_client.h"

namespace image_decode {

bool LoadImageFile(const char* path, fipImage& image) {
    image.clear();
    FREE_IMAGE_FORMAT fif = fipImage::identifyFIF(path);
    if (fif == FIF_UNKNOWN) {
        fif = FreeImage_GetFIFFromFilename(path);
    }
    if (fif == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(fif)) {
        return false;
    }
    return image.load(path) != FALSE;
}

} // namespace image_decode
