#include "platform/image_view/display_image.h"

#include <FreeImagePlus.h>

#include <cstring>
#include <memory>

namespace image_view {
namespace {

struct BitmapDeleter {
    void operator()(FIBITMAP* dib) const { FreeImage_Unload(dib); }
};
using BitmapPtr = std::unique_ptr<FIBITMAP, BitmapDeleter>;

// Brings any image type to a standard 8, 24 or 32-bit bitmap or one that ConvertTo32Bits
// takes directly; null when the type has no such form.
BitmapPtr ToConvertible(FIBITMAP* dib) {
    switch (FreeImage_GetImageType(dib)) {
    case FIT_BITMAP:
    case FIT_RGB16:
    case FIT_RGBA16:
        return BitmapPtr(FreeImage_Clone(dib));
    case FIT_RGBF:
    case FIT_RGBAF:
        return BitmapPtr(FreeImage_ToneMapping(dib, FITMO_DRAGO03));
    default:
        return BitmapPtr(FreeImage_ConvertToStandardType(dib, TRUE));
    }
}

QImage CopyTopDownOpaque(FIBITMAP* dib32) {
    const int width = static_cast<int>(FreeImage_GetWidth(dib32));
    const int height = static_cast<int>(FreeImage_GetHeight(dib32));
    QImage out(width, height, QImage::Format_RGB32);
    if (out.isNull()) {
        return out;
    }
    // FreeImage keeps rows bottom-up in B, G, R, A byte order, which is Qt's 32-bit
    // order on a little-endian machine.
    static_assert(FI_RGBA_BLUE == 0 && FI_RGBA_ALPHA == 3);
    for (int y = 0; y < height; ++y) {
        const BYTE* source = FreeImage_GetScanLine(dib32, height - 1 - y);
        auto* target = reinterpret_cast<uint32_t*>(out.scanLine(y));
        std::memcpy(target, source, static_cast<size_t>(width) * 4);
        for (int x = 0; x < width; ++x) {
            target[x] |= 0xFF000000u;
        }
    }
    return out;
}

} // namespace

QImage MakeDisplayImage(const fipImage& image) {
    FIBITMAP* dib = const_cast<fipImage&>(image);
    if (dib == nullptr || !FreeImage_HasPixels(dib)) {
        return {};
    }
    BitmapPtr convertible = ToConvertible(dib);
    if (!convertible) {
        return {};
    }
    BitmapPtr dib32(FreeImage_ConvertTo32Bits(convertible.get()));
    if (!dib32) {
        return {};
    }
    return CopyTopDownOpaque(dib32.get());
}

} // namespace image_view
