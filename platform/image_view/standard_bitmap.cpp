#include "platform/image_view/standard_bitmap.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

namespace image_view {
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

// Finite samples of the same picture in place of the ones that are not, so that a single
// +Inf does not scale every other sample to black: NaN becomes 0, +Inf the largest finite
// sample and -Inf the smallest, both 0 when none is finite. One range over every colour
// channel keeps the colours' balance.
template <typename Sample> class FiniteStandIns {
public:
    void Take(Sample value) {
        if (!std::isfinite(value)) {
            m_anyNonFinite = true;
        } else if (m_anyFinite) {
            m_least = std::min(m_least, value);
            m_greatest = std::max(m_greatest, value);
        } else {
            m_least = m_greatest = value;
            m_anyFinite = true;
        }
    }
    bool Needed() const { return m_anyNonFinite; }
    Sample operator()(Sample value) const {
        if (std::isnan(value)) {
            return 0;
        }
        if (std::isinf(value)) {
            return value > 0 ? m_greatest : m_least;
        }
        return value;
    }

private:
    Sample m_least = 0;
    Sample m_greatest = 0;
    bool m_anyFinite = false;
    bool m_anyNonFinite = false;
};

// Calls visit with each of the first colours samples of every pixel of channels samples.
template <typename Sample, typename Visit>
void ForEachSample(FIBITMAP* dib, int channels, int colours, const Visit& visit) {
    for (int y = 0; y < Height(dib); ++y) {
        auto* sample = reinterpret_cast<Sample*>(FreeImage_GetScanLine(dib, y));
        for (int x = 0; x < Width(dib); ++x, sample += channels) {
            for (int c = 0; c < colours; ++c) {
                visit(sample[c]);
            }
        }
    }
}

template <typename Sample>
FiniteStandIns<Sample> StandInsFor(FIBITMAP* dib, int channels, int colours) {
    FiniteStandIns<Sample> standIns;
    ForEachSample<Sample>(dib, channels, colours,
                          [&standIns](Sample value) { standIns.Take(value); });
    return standIns;
}

// On its way to RGB floats the tone mapping would clip one-channel floats to 0..1, losing
// every highlight, and it takes no doubles: greys go to all three channels here instead.
// Doubles are narrowed, the largest magnitudes held at the float's own.
template <typename Sample> BitmapPtr ColourFromGreys(FIBITMAP* dib) {
    const FiniteStandIns<Sample> standIns = StandInsFor<Sample>(dib, 1, 1);
    BitmapPtr colour(FreeImage_AllocateT(FIT_RGBF, Width(dib), Height(dib)));
    for (int y = 0; colour && y < Height(dib); ++y) {
        const auto* source = reinterpret_cast<const Sample*>(FreeImage_GetScanLine(dib, y));
        auto* target = reinterpret_cast<FIRGBF*>(FreeImage_GetScanLine(colour.get(), y));
        for (int x = 0; x < Width(dib); ++x) {
            const Sample value = standIns(source[x]);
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

// RGB(A) floats; alpha, which the tone mapping drops, takes no part. Only a picture with
// samples to replace pays for a copy, of its own type, so that it maps exactly as the
// same picture holding the stand-ins: the input stays as loaded.
BitmapPtr ToneMappedColours(FIBITMAP* dib, int channels) {
    const FiniteStandIns<float> standIns = StandInsFor<float>(dib, channels, 3);
    if (!standIns.Needed()) {
        return ToneMapped(dib);
    }
    BitmapPtr finite(FreeImage_Clone(dib));
    if (!finite) {
        return nullptr;
    }
    ForEachSample<float>(finite.get(), channels, 3,
                         [&standIns](float& value) { value = standIns(value); });
    return ToneMapped(finite.get());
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
        return ToneMappedColours(dib, 3).release();
    case FIT_RGBAF:
        return ToneMappedColours(dib, 4).release();
    default:
        return nullptr;
    }
}

} // namespace image_view
