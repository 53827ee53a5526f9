// Reading an image file for the image-view control.
#pragma once

#include <FreeImagePlus.h>

#include "platform/image_decode/load_status.h"

namespace image_decode {

// Loads the file at path into image (format from the content, then from the extension).
// Anything but kLoaded leaves image empty and says why.
LoadStatus LoadImageFile(const char* path, fipImage& image);

} // namespace image_decode
