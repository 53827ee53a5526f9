// Reading an image file for the image-view control.
#pragma once

#include <FreeImagePlus.h>

namespace image_decode {

// Loads the file at path into image (format from the content, then from the extension).
// Returns false, leaving image empty, when the file cannot be read.
bool LoadImageFile(const char* path, fipImage& image);

} // namespace image_decode
