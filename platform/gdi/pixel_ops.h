// Reading and writing single pixels and boxes of a bitmap in either of its depths.
#pragma once

#include "platform/gdi/gdi_objects.h"

#include <cstring>

namespace gdi_detail {

// The colour-table index that comes closest to color (8-bit bitmaps).
BYTE NearestColorIndex(const Bitmap& bitmap, COLORREF color);

COLORREF PixelColor(const Bitmap& bitmap, int x, int y);

// A pixel value ready to store: an index for 8 bits, blue-green-red-0 for 32 bits.
inline DWORD EncodeColor(const Bitmap& bitmap, COLORREF color) {
    if (bitmap.bitsPerPixel == 8) {
        return NearestColorIndex(bitmap, color);
    }
    return static_cast<DWORD>(GetBValue(color)) | (static_cast<DWORD>(GetGValue(color)) << 8) |
           (static_cast<DWORD>(GetRValue(color)) << 16);
}

inline void StorePixel(const Bitmap& bitmap, int x, int y, DWORD encoded) {
    BYTE* row = bitmap.Row(y);
    if (bitmap.bitsPerPixel == 8) {
        row[x] = static_cast<BYTE>(encoded);
    } else {
        std::memcpy(row + 4 * x, &encoded, 4);
    }
}

// Stores a 32-bit pixel value count times from pixel on, four pixels at a time: text
// cells are a few pixels wide, too few for the compiler's own vector loop to start.
inline void FillPixels32(BYTE* pixel, int count, DWORD encoded) {
    const DWORD four[4] = {encoded, encoded, encoded, encoded};
    for (; count >= 4; count -= 4, pixel += 16) {
        std::memcpy(pixel, four, 16);
    }
    for (; count > 0; --count, pixel += 4) {
        std::memcpy(pixel, &encoded, 4);
    }
}

// Stores encoded in pixels x0 <= x < x1 of row, a row of the bitmap.
inline void FillRowSpan(const Bitmap& bitmap, BYTE* row, int x0, int x1, DWORD encoded) {
    if (bitmap.bitsPerPixel == 8) {
        std::memset(row + x0, static_cast<int>(encoded), x1 - x0);
    } else {
        FillPixels32(row + 4 * x0, x1 - x0, encoded);
    }
}

// The same in row y; the span lies inside the bitmap.
inline void FillSpan(const Bitmap& bitmap, int y, int x0, int x1, DWORD encoded) {
    FillRowSpan(bitmap, bitmap.Row(y), x0, x1, encoded);
}

// Turns count 8-bit pixels into 32-bit ones through table, the colour table as pixels.
inline void ExpandIndexedRow(const DWORD* table, const BYTE* from, BYTE* to, int count) {
    int i = 0;
    for (; i + 4 <= count; i += 4, to += 16) {
        const DWORD four[4] = {table[from[i]], table[from[i + 1]], table[from[i + 2]],
                               table[from[i + 3]]};
        std::memcpy(to, four, 16);
    }
    for (; i < count; ++i, to += 4) {
        std::memcpy(to, &table[from[i]], 4);
    }
}

// Fills the part of box that lies inside the bitmap.
void FillBox(const Bitmap& bitmap, RECT box, COLORREF color);

// Narrows box to the bitmap; false when nothing is left.
bool ClipToBitmap(const Bitmap& bitmap, RECT& box);

} // namespace gdi_detail
