#include "app/working_copies.h"

#include "app/grey_rows.h"

namespace {

FIBITMAP* Bitmap(const fipWinImage& image) {
    return const_cast<fipWinImage&>(image);
}

bool IsTrueColour(FIBITMAP* dib) {
    const unsigned bpp = FreeImage_GetBPP(dib);
    return FreeImage_GetImageType(dib) == FIT_BITMAP && FreeImage_HasPixels(dib) &&
           (bpp == 24 || bpp == 32);
}

// The image library's own greyscale image of a 24 or 32-bit bitmap, with its rows made
// by our faster loop: an 8-bit image with a grey ramp and the source's metadata.
FIBITMAP* ConvertTrueColourToGrey(FIBITMAP* dib) {
    const unsigned width = FreeImage_GetWidth(dib);
    const unsigned height = FreeImage_GetHeight(dib);
    FIBITMAP* grey = FreeImage_Allocate(static_cast<int>(width), static_cast<int>(height), 8);
    if (grey == nullptr) {
        return nullptr;
    }
    FreeImage_CloneMetadata(grey, dib);
    RGBQUAD* palette = FreeImage_GetPalette(grey);
    for (unsigned i = 0; i < 256; ++i) {
        palette[i].rgbRed = palette[i].rgbGreen = palette[i].rgbBlue = static_cast<BYTE>(i);
    }
    const unsigned sourceBytes = FreeImage_GetBPP(dib) / 8;
    for (unsigned y = 0; y < height; ++y) {
        grey_rows::ToGrey(FreeImage_GetScanLine(dib, static_cast<int>(y)), sourceBytes, width,
                          FreeImage_GetScanLine(grey, static_cast<int>(y)));
    }
    return grey;
}

std::unique_ptr<fipWinImage> Adopt(FIBITMAP* dib) {
    auto image = std::make_unique<fipWinImage>(FIT_BITMAP);
    if (dib != nullptr) {
        static_cast<fipImage&>(*image) = dib; // the image takes the bitmap over
    }
    return image;
}

} // namespace

std::unique_ptr<fipWinImage> MakeGreyCopy(const fipWinImage& input) {
    FIBITMAP* dib = Bitmap(input);
    if (dib == nullptr) {
        return Adopt(nullptr);
    }
    return Adopt(IsTrueColour(dib) ? ConvertTrueColourToGrey(dib)
                                   : FreeImage_ConvertToGreyscale(dib));
}

std::unique_ptr<fipWinImage> MakeColorCopy(const fipWinImage& input) {
    FIBITMAP* dib = Bitmap(input);
    return Adopt(dib == nullptr ? nullptr : FreeImage_ConvertTo32Bits(dib));
}
