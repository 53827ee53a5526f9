// The pictures that a view paints for an image of any type and depth: opaque top-down
// 32-bit copies (Qt's RGB32), or null QImages when they cannot be made. The caller keeps
// the image's pixels from changing meanwhile. The fourth byte of a 32-bit pixel is
// ignored: nothing in the program reads it, and drawing code leaves it mixed 0 and 0xFF.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

class fipImage;

namespace image_view {

// The whole image at 1:1.
QImage MakeDisplayImage(const fipImage& image);

// The part of the image inside part (top-down image coordinates), at 1:1.
QImage MakeDisplayPart(const fipImage& image, const QRect& part);

// The whole image shrunk to size, each pixel the average of the pixels it covers. A size
// larger than the image in either direction is taken as the image's own there.
QImage MakeShrunkDisplayImage(const fipImage& image, QSize size);

} // namespace image_view
