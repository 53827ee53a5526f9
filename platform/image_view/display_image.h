// The picture that a view paints for an image of any type and depth.
#pragma once

#include <QImage>

class fipImage;

namespace image_view {

// A top-down opaque 32-bit copy of image, or a null QImage when it cannot be made. The
// caller keeps the image's pixels from changing meanwhile. The fourth byte of a pixel is
// ignored: nothing in the program reads it, and drawing code leaves it mixed 0 and 0xFF.
QImage MakeDisplayImage(const fipImage& image);

} // namespace image_view
