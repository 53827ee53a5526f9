/*
 * Builds and checks the fixed header that describes a decoded picture on the wire. DescribeImage
 * fills a header from a FreeImage bitmap, then passes it through the same IsValidHeader that
 * checks received headers, so it only reports success for a header that check accepts.
 * IsValidHeader requires a matching magic, version, size and zero reserved field, and a known
 * pairing of image type and bit depth. It also requires masks that fit that pairing, non-empty
 * dimensions within int, and a pitch, palette count and byte total that follow from width, depth
 * and height.
 */
#include "platform/image_decode/image_wire.h"

#include <climits>

namespace image_decode {
namespace {

// The pixel widths each image type can have.
bool IsKnownPixelFormat(std::uint32_t type, std::uint32_t bpp) {
    switch (type) {
    case FIT_BITMAP:
        return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
    case FIT_UINT16:
    case FIT_INT16:
        return bpp == 16;
    case FIT_UINT32:
    case FIT_INT32:
    case FIT_FLOAT:
        return bpp == 32;
    case FIT_DOUBLE:
    case FIT_RGBA16:
        return bpp == 64;
    case FIT_RGB16:
        return bpp == 48;
    case FIT_RGBF:
        return bpp == 96;
    case FIT_COMPLEX:
    case FIT_RGBAF:
        return bpp == 128;
    default:
        return false;
    }
}

// Only bitmaps of 8 bits or fewer have a palette, one entry per pixel value: 1 bit gives 2, 4 bits
// 16, 8 bits 256.
std::uint32_t PaletteEntriesFor(std::uint32_t type, std::uint32_t bpp) {
    return type == FIT_BITMAP && bpp <= 8 ? 1u << bpp : 0;
}

bool IsKnownMaskSet(const WireHeader& h) {
    // Masks belong to 16-bit bitmaps alone, which is also the only case where DescribeImage fills
    // them.
    const bool sixteenBit = h.imageType == FIT_BITMAP && h.bitsPerPixel == 16;
    if (!sixteenBit) {
        return h.redMask == 0 && h.greenMask == 0 && h.blueMask == 0;
    }
    const bool is555 = h.redMask == FI16_555_RED_MASK && h.greenMask == FI16_555_GREEN_MASK &&
                       h.blueMask == FI16_555_BLUE_MASK;
    const bool is565 = h.redMask == FI16_565_RED_MASK && h.greenMask == FI16_565_GREEN_MASK &&
                       h.blueMask == FI16_565_BLUE_MASK;
    return is555 || is565;
}

} // namespace

bool IsValidHeader(const WireHeader& h, std::uint64_t maxPixels) {
    if (h.magic != kWireMagic || h.version != kWireVersion || h.headerSize != sizeof(WireHeader) ||
        h.reserved != 0) {
        return false;
    }
    if (!IsKnownPixelFormat(h.imageType, h.bitsPerPixel) || !IsKnownMaskSet(h)) {
        return false;
    }
    if (h.width == 0 || h.height == 0 || h.width > INT_MAX || h.height > INT_MAX) {
        return false;
    }
    // Both factors are at most INT_MAX, so the 64-bit product cannot overflow.
    if (std::uint64_t{h.width} * h.height > maxPixels) {
        return false;
    }
    // The image library works out its padded row length in 32-bit arithmetic, and the
    // rows are read with exactly its padding.
    const std::uint64_t rowBits = std::uint64_t{h.width} * h.bitsPerPixel;
    if (rowBits + 31 > UINT32_MAX) {
        return false;
    }
    // Pitch is the row rounded up to 32 bits: width 3 at 24 bits is 72 bits, (72 + 31) / 32 * 4 =
    // 12 bytes.
    return h.paletteEntries == PaletteEntriesFor(h.imageType, h.bitsPerPixel) &&
           h.pitch == (rowBits + 31) / 32 * 4 && h.pixelBytes == std::uint64_t{h.pitch} * h.height;
}

bool DescribeImage(FIBITMAP* dib, WireHeader& h) {
    if (dib == nullptr) {
        return false;
    }
    h = WireHeader{};
    h.magic = kWireMagic;
    h.version = kWireVersion;
    h.headerSize = sizeof(WireHeader);
    h.imageType = FreeImage_GetImageType(dib);
    h.width = FreeImage_GetWidth(dib);
    h.height = FreeImage_GetHeight(dib);
    h.bitsPerPixel = FreeImage_GetBPP(dib);
    h.paletteEntries = PaletteEntriesFor(h.imageType, h.bitsPerPixel);
    if (h.imageType == FIT_BITMAP && h.bitsPerPixel == 16) {
        h.redMask = FreeImage_GetRedMask(dib);
        h.greenMask = FreeImage_GetGreenMask(dib);
        h.blueMask = FreeImage_GetBlueMask(dib);
    }
    h.pitch = FreeImage_GetPitch(dib);
    h.pixelBytes = std::uint64_t{h.pitch} * h.height;
    const bool paletteComplete =
        h.paletteEntries == 0 ||
        (FreeImage_GetColorsUsed(dib) == h.paletteEntries && FreeImage_GetPalette(dib) != nullptr);
    // UINT64_MAX sets no pixel limit here, and a palette must exist with exactly the expected
    // entry count.
    return paletteComplete && IsValidHeader(h, UINT64_MAX);
}

} // namespace image_decode
