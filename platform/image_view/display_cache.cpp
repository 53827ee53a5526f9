/*
 * Holds one made picture together with the key it was made for. Picture rebuilds only when the key
 * changes. It fills a picture for a uniform-colour key, and otherwise makes a 1:1 part or a shrunk
 * copy.
 */
#include "platform/image_view/display_cache.h"

#include "platform/image_view/display_image.h"

#include <FreeImagePlus.h>

#include <algorithm>

namespace image_view {
namespace {

QImage MakeUniformPicture(const fipImage& image, const DisplayKey& key) {
    const QRect whole(0, 0, static_cast<int>(image.getWidth()),
                      static_cast<int>(image.getHeight()));
    // Clips the size the same way the real picture would be clipped. For example, a 5000x3000
    // image with shrunkTo 8000x200 gives 5000x200.
    const QSize size =
        key.shrunkTo.isEmpty() ? (key.part & whole).size() : key.shrunkTo.boundedTo(whole.size());
    if (size.isEmpty()) {
        return {};
    }
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(*key.uniformColour);
    return picture;
}

QImage MakePicture(const fipImage& image, const DisplayKey& key) {
    if (key.uniformColour) {
        return MakeUniformPicture(image, key);
    }
    return key.shrunkTo.isEmpty() ? MakeDisplayPart(image, key.part)
                                  : MakeShrunkDisplayImage(image, key.shrunkTo);
}

} // namespace

const QImage& DisplayCache::Picture(const fipImage& image, const DisplayKey& key) {
    if (m_key == key) {
        return m_picture;
    }
    // Dropping the old picture first keeps both from being held in memory at once.
    m_picture = QImage(); // the old one goes before the new one is made
    m_picture = MakePicture(image, key);
    m_key = key;
    return m_picture;
}

void DisplayCache::Clear() {
    // Resetting the key makes the next Picture call rebuild, even for a key equal to the last one.
    m_picture = QImage();
    m_key.reset();
}

} // namespace image_view
