/*
 * Makes the grey and 32-bit colour working copies of an input image. For a 24 or 32-bit bitmap,
 * the copies are header-only bitmaps over buffers that the copies own. The row converters fill
 * them in bands of rows, and a set of copies of matching size is filled again rather than remade.
 * Any other input goes through FreeImage_ConvertToGreyscale and FreeImage_ConvertTo32Bits, whose
 * copies own their pixels and so never fit for reuse. An input that cannot be converted yields
 * copies for which IsComplete is false.
 */
#include "app/working_copies.h"

#include "app/true_colour_rows.h"
#include "platform/image_view/row_bands.h"

#include <cstdint>
#include <cstring>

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

// Rows are padded to a multiple of four bytes: a row of 5 pixels takes (5 + 3) & ~3 = 8 bytes at 8
// bits, and 20 bytes at 32 bits.
std::size_t PitchOf(unsigned width, unsigned bpp) {
    return (std::size_t{width} * bpp / 8 + 3) & ~std::size_t{3};
}

// A bitmap header over pixels held elsewhere, with the masks or grey ramp that the image
// library's own conversions give the depth.
BitmapPtr WrapPixels(BYTE* pixels, unsigned width, unsigned height, unsigned bpp) {
    const bool masked = bpp == 32;
    // With copySource FALSE the bitmap only points at the pixels, which must outlive it; the final
    // FALSE makes the rows bottom-up.
    BitmapPtr made(FreeImage_ConvertFromRawBitsEx(
        FALSE, pixels, FIT_BITMAP, static_cast<int>(width), static_cast<int>(height),
        static_cast<int>(PitchOf(width, bpp)), bpp, masked ? FI_RGBA_RED_MASK : 0,
        masked ? FI_RGBA_GREEN_MASK : 0, masked ? FI_RGBA_BLUE_MASK : 0, FALSE));
    if (made && bpp == 8) {
        RGBQUAD* palette = FreeImage_GetPalette(made.get());
        for (unsigned i = 0; i < 256; ++i) {
            palette[i] =
                RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
        }
    }
    return made;
}

// The copies take dib's metadata and transparency, as the library's conversions do.
void TakeDetailsOf(FIBITMAP* dib, WorkingCopies& copies) {
    FreeImage_CloneMetadata(*copies.grey, dib);
    FreeImage_CloneMetadata(*copies.color, dib);
    // Transparency is carried over only from a 32-bit source; a 24-bit source leaves the colour
    // copy opaque.
    FreeImage_SetTransparent(*copies.color,
                             FreeImage_GetBPP(dib) == 32 ? FreeImage_IsTransparent(dib) : FALSE);
}

// Both copies of a 24 or 32-bit bitmap, with the rows made by our own loops.
void ConvertTrueColour(FIBITMAP* dib, WorkingCopies& copies) {
    const unsigned sourceBytes = FreeImage_GetBPP(dib) / 8;
    TakeDetailsOf(dib, copies);
    FIBITMAP* grey = *copies.grey;
    FIBITMAP* color = *copies.color;
    const unsigned width = FreeImage_GetWidth(dib);
    const int height = static_cast<int>(FreeImage_GetHeight(dib));
    // Each call reads and writes only rows first to last - 1, so no two bands touch the same row.
    const auto convertRows = [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            const BYTE* source = FreeImage_GetScanLine(dib, y);
            true_colour_rows::ToGrey(source, sourceBytes, width, FreeImage_GetScanLine(grey, y));
            // A 32-bit source row already has the colour copy's layout and is copied whole; a
            // 24-bit row gets an 0xFF fourth byte.
            if (sourceBytes == 3) {
                true_colour_rows::To32Bits(source, width, FreeImage_GetScanLine(color, y));
            } else {
                std::memcpy(FreeImage_GetScanLine(color, y), source, std::size_t{width} * 4);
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

bool WorkingCopies::Fits(unsigned width, unsigned height) const {
    // Copies made by the library's conversions have no buffers, so they never fit.
    return greyBits && colorBits && IsComplete() && grey->getWidth() == width &&
           grey->getHeight() == height;
}

WorkingCopies MakeBlankWorkingCopies(unsigned width, unsigned height) {
    WorkingCopies copies;
    // For 5 by 2 pixels this gives 16 grey bytes and 40 colour bytes.
    copies.greyBytes = PitchOf(width, 8) * height;
    copies.colorBytes = PitchOf(width, 32) * height;
    copies.greyBits = pixel_memory::MakeBuffer(copies.greyBytes);
    copies.colorBits = pixel_memory::MakeBuffer(copies.colorBytes);
    BitmapPtr grey, color;
    // When either buffer is missing, no bitmap is wrapped and Adopt leaves both images empty, so
    // IsComplete is false.
    if (copies.greyBits && copies.colorBits) {
        grey = WrapPixels(copies.greyBits.get(), width, height, 8);
        color = WrapPixels(copies.colorBits.get(), width, height, 32);
    }
    copies.grey = Adopt(std::move(grey));
    copies.color = Adopt(std::move(color));
    return copies;
}

bool HasTrueColour(const fipWinImage& input) {
    FIBITMAP* dib = const_cast<fipWinImage&>(input);
    return dib != nullptr && IsTrueColour(dib);
}

WorkingCopies MakeWorkingCopies(const fipWinImage& input, WorkingCopies spare) {
    FIBITMAP* dib = const_cast<fipWinImage&>(input);
    if (dib != nullptr && IsTrueColour(dib)) {
        const unsigned width = FreeImage_GetWidth(dib);
        const unsigned height = FreeImage_GetHeight(dib);
        // A spare of another size, or one not made for reuse, is dropped and replaced.
        if (!spare.Fits(width, height)) {
            spare = WorkingCopies{}; // the old memory goes before the new is taken
            spare = MakeBlankWorkingCopies(width, height);
        }
        if (spare.IsComplete()) {
            ConvertTrueColour(dib, spare);
        }
        return spare;
    }
    spare = WorkingCopies{};
    BitmapPtr grey, color;
    if (dib != nullptr) {
        // The colour copy is only attempted once the grey copy exists.
        grey.reset(FreeImage_ConvertToGreyscale(dib));
        if (grey) {
            color.reset(FreeImage_ConvertTo32Bits(dib));
        }
    }
    // These copies have no buffers and zero sizes, because they own their pixels.
    return WorkingCopies{{}, {}, 0, 0, Adopt(std::move(grey)), Adopt(std::move(color))};
}
