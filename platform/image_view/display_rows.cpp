#include "platform/image_view/display_rows.h"

#include "platform/image_view/standard_bitmap.h"

#include <FreeImagePlus.h>

namespace image_view {
namespace {

// Brings any image type to a standard 8, 24 or 32-bit bitmap or one that ConvertTo32Bits
// takes directly; null when the type has no such form. Grey and float samples show the
// 8-bit form that the conversion makes the art from.
BitmapPtr ToConvertible(FIBITMAP* dib) {
    switch (FreeImage_GetImageType(dib)) {
    case FIT_BITMAP:
    case FIT_RGB16:
    case FIT_RGBA16:
        return BitmapPtr(FreeImage_Clone(dib));
    case FIT_COMPLEX:
        return BitmapPtr(FreeImage_ConvertToStandardType(dib, TRUE));
    default:
        return BitmapPtr(MakeStandardBitmap(dib));
    }
}

BitmapPtr ConvertTo32Bits(FIBITMAP* dib) {
    BitmapPtr convertible = ToConvertible(dib);
    if (!convertible) {
        return nullptr;
    }
    return BitmapPtr(FreeImage_ConvertTo32Bits(convertible.get()));
}

bool IsReadDirectly(FIBITMAP* dib) {
    const unsigned bpp = FreeImage_GetBPP(dib);
    return FreeImage_GetImageType(dib) == FIT_BITMAP && (bpp == 24 || bpp == 32);
}

} // namespace

DisplayRows::DisplayRows(const fipImage& image) {
    FIBITMAP* dib = const_cast<fipImage&>(image);
    if (dib == nullptr || !FreeImage_HasPixels(dib)) {
        return;
    }
    if (IsReadDirectly(dib)) {
        m_source = dib;
    } else {
        m_converted = ConvertTo32Bits(dib);
        m_source = m_converted.get();
    }
    if (m_source == nullptr) {
        return;
    }
    m_width = static_cast<int>(FreeImage_GetWidth(m_source));
    m_height = static_cast<int>(FreeImage_GetHeight(m_source));
    m_bpp = FreeImage_GetBPP(m_source);
}

void DisplayRows::ReadRow(int y, int x, int count, uint32_t* target) const {
    // FreeImage keeps rows bottom-up in B, G, R(, A) byte order, Qt's order on a
    // little-endian machine; the fourth byte means nothing to this program.
    static_assert(FI_RGBA_BLUE == 0 && FI_RGBA_GREEN == 1 && FI_RGBA_RED == 2);
    const BYTE* line = FreeImage_GetScanLine(m_source, m_height - 1 - y);
    if (m_bpp == 32) {
        const auto* source = reinterpret_cast<const uint32_t*>(line) + x;
        for (int i = 0; i < count; ++i) {
            target[i] = source[i] | 0xFF000000u;
        }
        return;
    }
    const BYTE* source = line + 3 * static_cast<ptrdiff_t>(x);
    for (int i = 0; i < count; ++i, source += 3) {
        target[i] = 0xFF000000u | uint32_t{source[2]} << 16 | uint32_t{source[1]} << 8 | source[0];
    }
}

const uint32_t* DisplayRows::RowPixels(int y, uint32_t* buffer) const {
    if (m_bpp == 32) {
        return reinterpret_cast<const uint32_t*>(FreeImage_GetScanLine(m_source, m_height - 1 - y));
    }
    ReadRow(y, 0, m_width, buffer);
    return buffer;
}

} // namespace image_view
