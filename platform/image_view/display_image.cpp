/*
 * Copies a rectangle of the image, clipped to its bounds, into a new RGB32 QImage. DisplayRows
 * supplies the pixels row by row, so no full-size copy is made first.
 */
#include "platform/image_view/display_image.h"

#include "platform/image_view/display_rows.h"

namespace image_view {
namespace {

QImage CopyPart(const DisplayRows& rows, const QRect& part) {
    const QRect inside = part & QRect(0, 0, rows.Width(), rows.Height());
    // An empty or unconvertible image, or a part wholly outside the image, gives a null QImage.
    if (!rows.IsValid() || inside.isEmpty()) {
        return {};
    }
    QImage out(inside.size(), QImage::Format_RGB32);
    // A failed allocation returns the null image as it is.
    if (out.isNull()) {
        return out;
    }
    for (int y = 0; y < inside.height(); ++y) {
        rows.ReadRow(inside.top() + y, inside.left(), inside.width(),
                     reinterpret_cast<uint32_t*>(out.scanLine(y)));
    }
    return out;
}

} // namespace

QImage MakeDisplayImage(const fipImage& image) {
    const DisplayRows rows(image);
    return CopyPart(rows, QRect(0, 0, rows.Width(), rows.Height()));
}

QImage MakeDisplayPart(const fipImage& image, const QRect& part) {
    return CopyPart(DisplayRows(image), part);
}

} // namespace image_view
