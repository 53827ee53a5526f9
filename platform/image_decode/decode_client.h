// Reading an image file for the image-view control.
#pragma once

#include "platform/fip_win_image.h"
#include "platform/image_decode/load_status.h"

namespace image_decode {

// Loads the file at path into image (format from the content, then from the extension).
// Anything but kLoaded leaves image empty and says why. The picture's pixels are mapped
// read-only: nothing may write them in place.
LoadStatus LoadImageFile(const char* path, fipWinImage& image);

} // namespace image_decode
