// Reads an image of any type and depth as opaque top-down 32-bit rows, one at a time, so
// that a view can copy or shrink just what it paints without a full-size copy first.
#pragma once

#include <FreeImage.h>

#include <cstdint>
#include <memory>

class fipImage;

namespace image_view {

struct BitmapDeleter {
    void operator()(FIBITMAP* dib) const { FreeImage_Unload(dib); }
};
using BitmapPtr = std::unique_ptr<FIBITMAP, BitmapDeleter>;

class DisplayRows {
public:
    // The image must outlive this reader and keep its pixels meanwhile.
    explicit DisplayRows(const fipImage& image);

    // False for an empty image or one of a type that has no displayable form.
    bool IsValid() const { return m_source != nullptr; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Writes count pixels of row y (0 is the top) from column x into target, as Qt's
    // 32-bit RGB (B, G, R, 0xFF in memory). The span must lie inside the image.
    void ReadRow(int y, int x, int count, uint32_t* target) const;

    // The whole row y as 32-bit pixels whose fourth byte means nothing: the image's own
    // scan line where it has that form, else the row written into buffer (Width() pixels).
    const uint32_t* RowPixels(int y, uint32_t* buffer) const;

private:
    FIBITMAP* m_source = nullptr; // the image itself, or m_converted
    BitmapPtr m_converted;
    int m_width = 0;
    int m_height = 0;
    unsigned m_bpp = 0;
};

} // namespace image_view
