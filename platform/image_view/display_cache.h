// The picture a view last painted, kept until the image, its pixels or the view's scale
// change, so that a paint is a blit and not a conversion.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

#include <optional>

class fipImage;

namespace image_view {

// What a paint draws: the whole image shrunk to shrunkTo, or, when that is empty, the
// part of it at 1:1.
struct DisplayKey {
    unsigned revision = 0;   // the view's own count of image replacements
    unsigned generation = 0; // the image's pixel generation
    QSize shrunkTo;
    QRect part;
    // Set when every pixel is known to have this colour: the picture is filled, not read.
    std::optional<QRgb> uniformColour;

    bool operator==(const DisplayKey&) const = default;
};

class DisplayCache {
public:
    // The picture for key, made from image only when key differs from the last one.
    const QImage& Picture(const fipImage& image, const DisplayKey& key);
    // Gives back the picture's memory.
    void Clear();

private:
    std::optional<DisplayKey> m_key;
    QImage m_picture;
};

} // namespace image_view
