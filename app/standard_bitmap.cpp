#include "app/standard_bitmap.h"

#include <cfloat>
#include <cstdint>
#include <limits>
#include <memory>

namespace {

struct BitmapDeleter {
    void operator()(FIBITMAP* dib) const { FreeImage_Unload(dib); }
};
using BitmapPtr = std::unique_ptr<FIBITMAP, BitmapDeleter>;

// Integer samples map by their type's full range, not the picture's own, so that the same
// sample value always gives the same grey: the type's least value is 0 and its greatest
// 255, rounded to the nearest. Signed types are first moved up by their least value
// (-32768 to 32767 becomes 0 to 65535); 16-bit samples thus give value / 257 and 32-bit
// ones value / 16843009. No sample lies halfway between two bytes, as every range here
// spans an odd number.
template <typename Sample> BYTE ToByte(Sample sample) {
    using Limits = std::numeric_limits<Sample>;
    constexpr std::int64_t offset = -std::int64_t{Limits::min()};
    constexpr auto range = static_cast<std::uint64_t>(std::int64_t{Limits::max()} + offset);
    const auto value = static_cast<std::uint64_t>(std::int64_t{sample} + offset);
    return static_cast<BYTE>((510 * value + range) / (2 * range));
}

int Width(FIBITMAP* dib) {
    return static_cast<int>(FreeImage_GetWidth(dib));
}

int Height(FIBITMAP* dib) {
    return static_cast<int>(FreeImage_GetHeight(dib));
}

template <typename Sample> BitmapPtr GreyFromSamples(FIBITMAP* dib) {
    BitmapPtr grey(FreeImage_Allocate(Width(dib), Height(dib), 8));
    if (!grey) {
        return grey;
    }
    RGBQUAD* palette = FreeImage_GetPalette(grey.get());
    for (unsigned i = 0; i < 256; ++i) {
        palette[i].rgbRed = palette[i].rgbGreen = palette[i].rgbBlue = static_cast<BYTE>(i);
    }
    for (int y = 0; y < Height(dib); ++y) {
        const auto* source = reinterpret_cast<const Sample*>(FreeImage_GetScanLine(dib, y));
        BYTE* target = FreeImage_GetScanLine(grey.get(), y);
        for (int x = 0; x < Width(dib); ++x) {
            target[x] = ToByte(source[x]);
        }
    }
    return grey;
}

// FIRGB16 and FIRGBA16 alike; alpha is kept where the source has it.
template <typename Pixel, int Bpp> BitmapPtr ColourFromSamples(FIBITMAP* dib) {
    constexpr int bytes = Bpp / 8;
    BitmapPtr colour(FreeImage_Allocate(Width(dib), Height(dib), Bpp, FI_RGBA_RED_MASK,
                                        FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK));
    for (int y = 0; colour && y < Height(dib); ++y) {
        const auto* source = reinterpret_cast<const Pixel*>(FreeImage_GetScanLine(dib, y));
        BYTE* target = FreeImage_GetScanLine(colour.get(), y);
        for (int x = 0; x < Width(dib); ++x, target += bytes) {
            target[FI_RGBA_RED] = ToByte(source[x].red);
            target[FI_RGBA_GREEN] = ToByte(source[x].green);
            target[FI_RGBA_BLUE] = ToByte(source[x].blue);
            if constexpr (bytes == 4) {
                target[FI_RGBA_ALPHA] = ToByte(source[x].alpha);
            }
        }
    }
    return colour;
}

// On its way to RGB floats the tone mapping would clip one-channel floats to 0..1, losing
// every highlight, and it takes no doubles: greys go to all three channels here instead.
// Doubles are narrowed, the largest magnitudes held at the float's own.
template <typename Sample> BitmapPtr ColourFromGreys(FIBITMAP* dib) {
    BitmapPtr colour(FreeImage_AllocateT(FIT_RGBF, Width(dib), Height(dib)));
    for (int y = 0; colour && y < Height(dib); ++y) {
        const auto* source = reinterpret_cast<const Sample*>(FreeImage_GetScanLine(dib, y));
        auto* target = reinterpret_cast<FIRGBF*>(FreeImage_GetScanLine(colour.get(), y));
        for (int x = 0; x < Width(dib); ++x) {
            const Sample value = source[x];
            const float grey = value > FLT_MAX    ? FLT_MAX
                               : value < -FLT_MAX ? -FLT_MAX
                                                  : static_cast<float>(value);
            target[x] = FIRGBF{grey, grey, grey};
        }
    }
    return colour;
}

// Drago's operator with the library's own gamma and exposure: it needs no setting chosen
// per picture and gives the same bytes for the same picture.
BitmapPtr ToneMapped(FIBITMAP* dib) {
    return BitmapPtr(FreeImage_ToneMapping(dib, FITMO_DRAGO03));
}

template <typename Sample> BitmapPtr ToneMappedGreys(FIBITMAP* dib) {
    BitmapPtr colour = ColourFromGreys<Sample>(dib);
    return colour ? ToneMapped(colour.get()) : nullptr;
}

} // namespace

FIBITMAP* MakeStandardBitmap(FIBITMAP* dib) {
    if (dib == nullptr || !FreeImage_HasPixels(dib)) {
        return nullptr;
    }
    switch (FreeImage_GetImageType(dib)) {
    case FIT_UINT16:
        return GreyFromSamples<std::uint16_t>(dib).release();
    case FIT_INT16:
        return GreyFromSamples<std::int16_t>(dib).release();
    case FIT_UINT32:
        return GreyFromSamples<std::uint32_t>(dib).release();
    case FIT_INT32:
        return GreyFromSamples<std::int32_t>(dib).release();
    case FIT_RGB16:
        return ColourFromSamples<FIRGB16, 24>(dib).release();
    case FIT_RGBA16:
        return ColourFromSamples<FIRGBA16, 32>(dib).release();
    case FIT_FLOAT:
        return ToneMappedGreys<float>(dib).release();
    case FIT_DOUBLE:
        return ToneMappedGreys<double>(dib).release();
    case FIT_RGBF:
    case FIT_RGBAF:
        return ToneMapped(dib).release();
    default:
        return nullptr;
    }
}
