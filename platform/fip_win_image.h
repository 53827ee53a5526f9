// FreeImagePlus declares fipWinImage only on Windows; this is our own thin subclass.
// Besides the image it carries the lock that guards its pixels when one thread writes
// them while another paints them, a counter that tells painters the pixels changed, and
// the owner of pixels that live outside the image library's own memory.
#pragma once

#include <FreeImagePlus.h>

#include <memory>
#include <mutex>

class fipWinImage : public fipImage {
public:
    explicit fipWinImage(FREE_IMAGE_TYPE image_type = FIT_BITMAP, unsigned width = 0,
                         unsigned height = 0, unsigned bpp = 0)
        : fipImage(image_type, width, height, bpp) {}
    // Copies hold their pixels in the image library's own memory.
    fipWinImage(const fipWinImage& src) : fipImage(src) {}
    fipWinImage& operator=(const fipWinImage& src) {
        fipImage::operator=(src);
        releaseUnusedOwner();
        return *this;
    }
    fipWinImage& operator=(const fipImage& src) {
        fipImage::operator=(src);
        releaseUnusedOwner();
        return *this;
    }
    // The bitmap goes before the memory its pixels may live in.
    ~fipWinImage() override { clear(); }

    void clear() override {
        fipImage::clear();
        m_pixelOwner.reset();
        m_ownedBits = nullptr;
    }

    // Takes dib over, whose pixels live in memory that owner keeps (a mapped picture, a
    // block of pixel memory): owner is held while the image shows those pixels. False, and
    // nothing taken, for a bitmap without pixels.
    bool adopt(FIBITMAP* dib, std::shared_ptr<const void> owner) {
        if (dib == nullptr || !FreeImage_HasPixels(dib)) {
            return false;
        }
        clear();
        fipImage::operator=(dib);
        m_ownedBits = FreeImage_GetBits(dib);
        m_pixelOwner = std::move(owner);
        return true;
    }

    // Lets the owner go once the image shows other pixels, as after a rescale.
    void releaseUnusedOwner() {
        if (m_pixelOwner && (_dib == nullptr || FreeImage_GetBits(_dib) != m_ownedBits)) {
            m_pixelOwner.reset();
            m_ownedBits = nullptr;
        }
    }
    bool hasPixelOwner() const { return m_pixelOwner != nullptr; }

    // Held while the pixel memory is written from one thread and read from another.
    std::mutex& pixelLock() const { return m_pixelLock; }

    // Bumped (under pixelLock) by whoever rewrote the pixels behind the image's back.
    void markPixelsChanged() { ++m_pixelGeneration; }
    unsigned pixelGeneration() const { return m_pixelGeneration; }

private:
    mutable std::mutex m_pixelLock;
    unsigned m_pixelGeneration = 0;
    std::shared_ptr<const void> m_pixelOwner;
    const BYTE* m_ownedBits = nullptr;
};
