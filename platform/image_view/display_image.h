// The picture that a view paints for an image of any type and depth.
#pragma once

#include <QImage>

class fipImage;

namespace image_view {

// A top-down 32-bit copy of image, or a null QImage when it cannot be made. The caller
// keeps the image's pixels from changing meanwhile. An alpha channel that is zero
// everywhere (as drawing code that ignores alpha leaves it) counts as opaque.
QImage MakeDisplayImage(const fipImage& image);

} // namespace image_view
