// Block transfers, brushes, rectangle fills and flood fills.
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/pixel_ops.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace gdi_detail;

namespace {

// A block of count x rows pixels, from (sx, sy) of source to (tx, ty) of target.
void CopyBlock(const Bitmap& source, int sx, int sy, const Bitmap& target, int tx, int ty,
               int count, int rows) {
    // Both pointers start at the block's top row and move by RowStep. Bottom-up and top-down
    // bitmaps therefore mix without recomputing each row.
    const BYTE* from = source.Row(sy);
    BYTE* to = target.Row(ty);
    const long fromStep = source.RowStep();
    const long toStep = target.RowStep();
    // 8-bit to 32-bit goes through colorPixels, the source table already as 32-bit pixels. Other
    // depth pairs go through colours pixel by pixel, so an 8-bit target gets its nearest table
    // entry.
    if (source.bitsPerPixel == 8 && target.bitsPerPixel == 32) {
        for (int row = 0; row < rows; ++row, from += fromStep, to += toStep) {
            ExpandIndexedRow(source.colorPixels.data(), from + sx, to + 4 * tx, count);
        }
    } else if (source.bitsPerPixel == 32 && target.bitsPerPixel == 32) {
        for (int row = 0; row < rows; ++row, from += fromStep, to += toStep) {
            std::memcpy(to + 4 * tx, from + 4 * sx, 4 * count);
        }
    } else {
        for (int row = 0; row < rows; ++row) {
            for (int i = 0; i < count; ++i) {
                const COLORREF color = PixelColor(source, sx + i, sy + row);
                StorePixel(target, tx + i, ty + row, EncodeColor(target, color));
            }
        }
    }
}

} // namespace

BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) {
    DeviceContext* target = ToDC(hdc);
    DeviceContext* source = ToDC(hdcSrc);
    if (target == nullptr || source == nullptr || rop != SRCCOPY) {
        return FALSE;
    }
    const Bitmap& from = *source->bitmap;
    const Bitmap& to = *target->bitmap;
    if (!from.Drawable() || !to.Drawable()) {
        return FALSE;
    }
    // The part of the block that lies inside both bitmaps.
    const int skipX = std::max({0, -x, -x1});
    const int skipY = std::max({0, -y, -y1});
    const int endX = std::min({cx, to.width - x, from.width - x1});
    const int endY = std::min({cy, to.height - y, from.height - y1});
    if (endX > skipX && endY > skipY) {
        CopyBlock(from, x1 + skipX, y1 + skipY, to, x + skipX, y + skipY, endX - skipX,
                  endY - skipY);
    }
    // The call succeeds even when the block misses both bitmaps.
    return TRUE;
}

// No object is made. FillRect and FloodFill read the colour back out of the handle.
HBRUSH CreateSolidBrush(COLORREF color) {
    return BrushHandle(color);
}

int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
    DeviceContext* dc = ToDC(hDC);
    // Only solid-brush handles fill; a font or bitmap handle gives 0.
    if (dc == nullptr || lprc == nullptr || !IsBrushHandle(hbr)) {
        return 0;
    }
    // FillBox clips to the bitmap and does nothing for one without bits; the result is still 1.
    FillBox(*dc->bitmap, *lprc, BrushColor(hbr));
    return 1;
}

BOOL FloodFill(HDC hdc, int x, int y, COLORREF color) {
    DeviceContext* dc = ToDC(hdc);
    if (dc == nullptr) {
        return FALSE;
    }
    const Bitmap& bitmap = *dc->bitmap;
    if (!bitmap.Drawable() || x < 0 || y < 0 || x >= bitmap.width || y >= bitmap.height ||
        PixelColor(bitmap, x, y) == color) {
        return FALSE;
    }
    // Every pixel reachable from (x, y) without crossing the border colour takes the
    // brush's colour.
    const DWORD paint = EncodeColor(bitmap, BrushColor(dc->brush));
    std::vector<bool> seen(static_cast<size_t>(bitmap.width) * bitmap.height);
    // An explicit stack replaces recursion, so large regions cannot exhaust the call stack. Each
    // painted pixel pushes four neighbours.
    std::vector<POINT> pending{{x, y}};
    while (!pending.empty()) {
        const POINT p = pending.back();
        pending.pop_back();
        if (p.x < 0 || p.y < 0 || p.x >= bitmap.width || p.y >= bitmap.height) {
            continue;
        }
        const size_t at = static_cast<size_t>(p.y) * bitmap.width + p.x;
        if (seen[at] || PixelColor(bitmap, p.x, p.y) == color) {
            continue;
        }
        seen[at] = true;
        StorePixel(bitmap, p.x, p.y, paint);
        pending.insert(pending.end(),
                       {{p.x + 1, p.y}, {p.x - 1, p.y}, {p.x, p.y + 1}, {p.x, p.y - 1}});
    }
    return TRUE;
}
