/*
 * Reads, encodes and fills pixels of 8-bit and 32-bit bitmaps, always counting rows from the top
 * through Bitmap::Row. PixelColor turns a stored pixel back into a colour. NearestColorIndex picks
 * the table entry to store for a colour in an 8-bit bitmap. FillBox clips a box with ClipToBitmap,
 * then fills its rows with one encoded value.
 */
#include "platform/gdi/pixel_ops.h"

#include <algorithm>
#include <cstring>

namespace gdi_detail {

BYTE NearestColorIndex(const Bitmap& bitmap, COLORREF color) {
    int best = 0;
    long bestDistance = -1;
    // This searches all 256 entries. The strict < keeps the lowest index on a tie. For example,
    // with black at 0 and white at 15, RGB(200,200,200) is 3*55*55 = 9075 from white and 120000
    // from black, so it gives 15.
    for (int i = 0; i < 256; ++i) {
        const RGBQUAD& entry = bitmap.colors[i];
        const long dr = static_cast<long>(entry.rgbRed) - GetRValue(color);
        const long dg = static_cast<long>(entry.rgbGreen) - GetGValue(color);
        const long db = static_cast<long>(entry.rgbBlue) - GetBValue(color);
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return static_cast<BYTE>(best);
}

COLORREF PixelColor(const Bitmap& bitmap, int x, int y) {
    const BYTE* row = bitmap.Row(y);
    // Any depth other than 8 is read as 32-bit blue, green, red.
    if (bitmap.bitsPerPixel == 8) {
        const RGBQUAD& entry = bitmap.colors[row[x]];
        return RGB(entry.rgbRed, entry.rgbGreen, entry.rgbBlue);
    }
    const BYTE* pixel = row + 4 * x;
    return RGB(pixel[2], pixel[1], pixel[0]);
}

bool ClipToBitmap(const Bitmap& bitmap, RECT& box) {
    // The box is narrowed first. A box left empty, or a stock bitmap with no bits, reports false.
    box.left = std::max<LONG>(box.left, 0);
    box.top = std::max<LONG>(box.top, 0);
    box.right = std::min<LONG>(box.right, bitmap.width);
    box.bottom = std::min<LONG>(box.bottom, bitmap.height);
    return bitmap.Drawable() && box.left < box.right && box.top < box.bottom;
}

void FillBox(const Bitmap& bitmap, RECT box, COLORREF color) {
    if (!ClipToBitmap(bitmap, box)) {
        return;
    }
    const DWORD encoded = EncodeColor(bitmap, color);
    const long step = bitmap.RowStep();
    const int width = box.right - box.left;
    BYTE* row = bitmap.Row(box.top);
    if (bitmap.bitsPerPixel == 8) {
        for (LONG y = box.top; y < box.bottom; ++y, row += step) {
            // Only the encoded value's low byte, the table index, is stored.
            std::memset(row + box.left, static_cast<int>(encoded), width);
        }
        return;
    }
    // Each row moves by RowStep, so bottom-up bitmaps are walked the same way.
    for (LONG y = box.top; y < box.bottom; ++y, row += step) {
        FillPixels32(row + 4 * box.left, width, encoded);
    }
}

} // namespace gdi_detail
