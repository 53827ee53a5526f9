#include "app/working_copies.h"

#include "app/true_colour_rows.h"
#include "platform/image_view/row_bands.h"

#include <cstdint>

namespace {

struct BitmapDeleter {
    void operator()(FIBITMAP* dib) const { FreeImage_Unload(dib); }
};
using BitmapPtr = std::unique_ptr<FIBITMAP, BitmapDeleter>;

bool IsTrueColour(FIBITMAP* dib) {
    const unsigned bpp = FreeImage_GetBPP(dib);
    return FreeImage_GetImageType(dib) == FIT_BITMAP && FreeImage_HasPixels(dib) &&
           (bpp == 24 || bpp == 32);
}

// Blank images as the image library's conversions of dib make them: its size, the
// depth's own masks or grey ramp, and dib's metadata.
BitmapPtr AllocateLike(FIBITMAP* dib, int bpp) {
    const bool masked = bpp == 32;
    BitmapPtr made(FreeImage_Allocate(
        static_cast<int>(FreeImage_GetWidth(dib)), static_cast<int>(FreeImage_GetHeight(dib)), bpp,
        masked ? FI_RGBA_RED_MASK : 0, masked ? FI_RGBA_GREEN_MASK : 0,
        masked ? FI_RGBA_BLUE_MASK : 0));
    if (made) {
        FreeImage_CloneMetadata(made.get(), dib);
    }
    return made;
}

BitmapPtr AllocateGreyLike(FIBITMAP* dib) {
    BitmapPtr grey = AllocateLike(dib, 8);
    if (grey) {
        RGBQUAD* palette = FreeImage_GetPalette(grey.get());
        for (unsigned i = 0; i < 256; ++i) {
            palette[i].rgbRed = palette[i].rgbGreen = palette[i].rgbBlue = static_cast<BYTE>(i);
        }
    }
    return grey;
}

// Both copies of a 24 or 32-bit bitmap, with the rows made by our own loops; a 32-bit
// input's colour copy is the library's clone of it.
void ConvertTrueColour(FIBITMAP* dib, BitmapPtr& grey, BitmapPtr& color) {
    const bool is24 = FreeImage_GetBPP(dib) == 24;
    grey = AllocateGreyLike(dib);
    color = is24 ? AllocateLike(dib, 32) : BitmapPtr(FreeImage_ConvertTo32Bits(dib));
    if (!grey || !color) {
        return;
    }
    const unsigned width = FreeImage_GetWidth(dib);
    const int height = static_cast<int>(FreeImage_GetHeight(dib));
    const auto convertRows = [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            const BYTE* source = FreeImage_GetScanLine(dib, y);
            true_colour_rows::ToGrey(source, is24 ? 3 : 4, width,
                                     FreeImage_GetScanLine(grey.get(), y));
            if (is24) {
                true_colour_rows::To32Bits(source, width, FreeImage_GetScanLine(color.get(), y));
            }
        }
    };
    row_bands::ForEachBand(height, row_bands::BandCount(int64_t{width} * height, height),
                           convertRows);
}

std::unique_ptr<fipWinImage> Adopt(BitmapPtr dib) {
    auto image = std::make_unique<fipWinImage>(FIT_BITMAP);
    if (dib) {
        static_cast<fipImage&>(*image) = dib.release(); // the image takes the bitmap over
    }
    return image;
}

} // namespace

WorkingCopies MakeWorkingCopies(const fipWinImage& input) {
    FIBITMAP* dib = const_cast<fipWinImage&>(input);
    BitmapPtr grey, color;
    if (dib != nullptr && IsTrueColour(dib)) {
        ConvertTrueColour(dib, grey, color);
    } else if (dib != nullptr) {
        grey.reset(FreeImage_ConvertToGreyscale(dib));
        if (grey) {
            color.reset(FreeImage_ConvertTo32Bits(dib));
        }
    }
    return WorkingCopies{Adopt(std::move(grey)), Adopt(std::move(color))};
}
