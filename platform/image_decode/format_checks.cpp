/*
 * Rewinds the file to its first byte and hands it to its format's structural check; a null file or
 * failed rewind fails, and formats without a check pass.
 */
#include "platform/image_decode/format_checks.h"

namespace image_decode {

bool IsPortablePictureFormat(FREE_IMAGE_FORMAT fif) {
    switch (fif) {
    case FIF_PBM:
    case FIF_PBMRAW:
    case FIF_PGM:
    case FIF_PGMRAW:
    case FIF_PPM:
    case FIF_PPMRAW:
        return true;
    default:
        return false;
    }
}

bool PassesFormatCheck(FREE_IMAGE_FORMAT fif, std::FILE* file) {
    if (file == nullptr || std::fseek(file, 0, SEEK_SET) != 0) {
        return false;
    }
    if (IsPortablePictureFormat(fif)) {
        return IsSoundPortablePicture(file);
    }
    switch (fif) {
    case FIF_GIF:
        return IsSoundGif(file);
    case FIF_ICO:
        return IsSoundIcon(file);
    case FIF_XPM:
        return IsSoundXpm(file);
    default:
        return true;
    }
}

} // namespace image_decode
