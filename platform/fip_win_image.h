// FreeImagePlus declares fipWinImage only on Windows; this is our own thin subclass.
// Besides the image it carries the lock that guards its pixels when one thread writes
// them while another paints them, and a counter that tells painters the pixels changed.
#pragma once

#include <FreeImagePlus.h>

#include <mutex>

class fipWinImage : public fipImage {
public:
    explicit fipWinImage(FREE_IMAGE_TYPE image_type = FIT_BITMAP, unsigned width = 0,
                         unsigned height = 0, unsigned bpp = 0)
        : fipImage(image_type, width, height, bpp) {}
    fipWinImage(const fipWinImage& src) : fipImage(src) {}
    fipWinImage& operator=(const fipWinImage& src) {
        fipImage::operator=(src);
        return *this;
    }
    fipWinImage& operator=(const fipImage& src) {
        fipImage::operator=(src);
        return *this;
    }
    ~fipWinImage() override = default;

    // Held while the pixel memory is written from one thread and read from another.
    std::mutex& pixelLock() const { return m_pixelLock; }

    // Bumped (under pixelLock) by whoever rewrote the pixels behind the image's back.
    void markPixelsChanged() { ++m_pixelGeneration; }
    unsigned pixelGeneration() const { return m_pixelGeneration; }

private:
    mutable std::mutex m_pixelLock;
    unsigned m_pixelGeneration = 0;
};
