// DIB sections: creation, colour tables and reading pixels back in a requested format.
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/pixel_ops.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

using namespace gdi_detail;

namespace {

// The logical palette of every device context: sixteen colours, black first and white
// last, so white is kPaperPaletteIndex.
constexpr COLORREF kLogicalPalette[] = {
    RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
    RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
    RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
    RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};
// Checked at compile time, so reordering the table cannot move the paper index away from white.
static_assert(kLogicalPalette[kPaperPaletteIndex] == RGB(255, 255, 255));

// Only a strictly smaller squared RGB distance replaces the best, so on a tie the lower index
// wins; -1 marks no entry yet. RGB(200,200,200) is 192 from entry 7 (192,192,192) and 9075 from
// white, so it maps to 7.
BYTE NearestPaletteIndex(COLORREF color) {
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < static_cast<int>(std::size(kLogicalPalette)); ++i) {
        const long dr = static_cast<long>(GetRValue(kLogicalPalette[i])) - GetRValue(color);
        const long dg = static_cast<long>(GetGValue(kLogicalPalette[i])) - GetGValue(color);
        const long db = static_cast<long>(GetBValue(kLogicalPalette[i])) - GetBValue(color);
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return static_cast<BYTE>(best);
}

// Rows are padded to whole 32-bit words: width 3 at 8 bits gives (24+31)/32*4 = 4 bytes, at 32
// bits 12 bytes.
int StrideOf(int width, int bitsPerPixel) {
    return ((width * bitsPerPixel + 31) / 32) * 4;
}

// Palette-index or raw-index rows out of an 8-bit bitmap.
void ReadIndexRow(const Bitmap& bitmap, int y, BYTE* out, const BYTE* indexMap) {
    // indexMap holds either the nearest logical palette entry or the raw index for each stored
    // value, as GetDIBits chose from usage.
    const BYTE* row = bitmap.Row(y);
    for (int x = 0; x < bitmap.width; ++x) {
        out[x] = indexMap[row[x]];
    }
}

void ReadColorRow(const Bitmap& bitmap, int y, BYTE* out) {
    // 32-bit rows go out as stored; 8-bit rows are expanded from colorPixels through
    // ExpandIndexedRow.
    if (bitmap.bitsPerPixel == 32) {
        std::memcpy(out, bitmap.Row(y), static_cast<size_t>(bitmap.width) * 4);
        return;
    }
    ExpandIndexedRow(bitmap.colorPixels.data(), bitmap.Row(y), out, bitmap.width);
}

} // namespace

namespace {

// A DIB section of pbmi's format without pixels yet, or null for a format not offered.
Bitmap* NewDIBSection(const BITMAPINFO* pbmi) {
    if (pbmi == nullptr) {
        return nullptr;
    }
    const BITMAPINFOHEADER& header = pbmi->bmiHeader;
    const int bitsPerPixel = header.biBitCount;
    const long width = header.biWidth;
    // A negative height marks top-down rows; only its magnitude is the row count, and the sign is
    // kept in bottomUp below.
    const long height = std::labs(static_cast<long>(header.biHeight));
    const bool supported =
        (bitsPerPixel == 8 || bitsPerPixel == 32) && header.biCompression == BI_RGB;
    // With width at most 0x7FFFFF/4, width times 32 bits stays within int inside StrideOf.
    if (!supported || width <= 0 || height <= 0 || width > 0x7FFFFF / 4 || height > 0x7FFFFF) {
        return nullptr;
    }
    auto* bitmap = new (std::nothrow) Bitmap;
    if (bitmap == nullptr) {
        return nullptr;
    }
    bitmap->width = static_cast<int>(width);
    bitmap->height = static_cast<int>(height);
    bitmap->bitsPerPixel = bitsPerPixel;
    bitmap->bottomUp = header.biHeight > 0;
    bitmap->stride = StrideOf(bitmap->width, bitsPerPixel);
    if (bitsPerPixel == 8) {
        // A biClrUsed of 0 means a full table; larger counts are clamped to 256 entries.
        const DWORD count = header.biClrUsed == 0 ? 256 : std::min<DWORD>(header.biClrUsed, 256);
        bitmap->SetColors(pbmi->bmiColors, 0, static_cast<int>(count));
    }
    return bitmap;
}

HBITMAP BitmapHandle(Bitmap* bitmap) {
    return reinterpret_cast<HBITMAP>(static_cast<GdiObject*>(bitmap));
}

} // namespace

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, HANDLE, DWORD) {
    // Cleared first so that every failure below leaves the caller's pointer null.
    if (ppvBits != nullptr) {
        *ppvBits = nullptr;
    }
    Bitmap* bitmap = usage == DIB_RGB_COLORS ? NewDIBSection(pbmi) : nullptr;
    if (bitmap == nullptr) {
        return nullptr;
    }
    // Pixels start zeroed; a 10 by 5 bitmap at 8 bits has stride 12 and gets 60 bytes. On failure
    // the half-made bitmap is deleted rather than returned.
    bitmap->ownBits =
        pixel_memory::MakeZeroedBuffer(static_cast<size_t>(bitmap->stride) * bitmap->height);
    bitmap->bits = bitmap->ownBits.get();
    if (bitmap->bits == nullptr) {
        delete bitmap;
        return nullptr;
    }
    if (ppvBits != nullptr) {
        *ppvBits = bitmap->bits;
    }
    return BitmapHandle(bitmap);
}

// The bitmap uses the caller's memory without taking it into ownBits.
HBITMAP CreateDIBSectionOnBits(const BITMAPINFO* pbmi, void* pvBits) {
    Bitmap* bitmap = pvBits != nullptr ? NewDIBSection(pbmi) : nullptr;
    if (bitmap != nullptr) {
        bitmap->bits = static_cast<BYTE*>(pvBits);
    }
    return bitmap != nullptr ? BitmapHandle(bitmap) : nullptr;
}

UINT SetDIBColorTable(HDC hDC, UINT iStart, UINT cEntries, const RGBQUAD* prgbq) {
    DeviceContext* dc = ToDC(hDC);
    // Only a selected 8-bit bitmap has a table. Entries past 255 are cut: iStart 250 with 10
    // entries sets 6 and returns 6.
    if (dc == nullptr || prgbq == nullptr || dc->bitmap->bitsPerPixel != 8 || iStart >= 256) {
        return 0;
    }
    const UINT count = std::min<UINT>(cEntries, 256 - iStart);
    dc->bitmap->SetColors(prgbq, static_cast<int>(iStart), static_cast<int>(count));
    return count;
}

int GetDIBits(HDC hDC, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits,
              const BITMAPINFO* lpbmi, UINT usage) {
    const Bitmap* bitmap = ToBitmap(hbm);
    if (bitmap == nullptr || !bitmap->Drawable() || lpvBits == nullptr || lpbmi == nullptr) {
        return 0;
    }
    const BITMAPINFOHEADER& header = lpbmi->bmiHeader;
    const int outBits = header.biBitCount;
    const bool outBottomUp = header.biHeight > 0;
    // The output must match the bitmap's size; 8-bit output needs an 8-bit bitmap, while 32-bit
    // output takes either depth.
    if (header.biWidth != bitmap->width || std::labs(header.biHeight) != bitmap->height ||
        !(outBits == 32 || (outBits == 8 && bitmap->bitsPerPixel == 8))) {
        return 0;
    }
    BYTE indexMap[256];
    for (int i = 0; i < 256; ++i) {
        const RGBQUAD& entry = bitmap->colors[i];
        indexMap[i] = usage == DIB_PAL_COLORS
                          ? NearestPaletteIndex(RGB(entry.rgbRed, entry.rgbGreen, entry.rgbBlue))
                          : static_cast<BYTE>(i);
    }
    const int outStride = StrideOf(bitmap->width, outBits);
    // A start past the last row yields 0 lines; otherwise the count is clamped: height 10, start
    // 8, cLines 5 gives 2.
    const UINT lines = start >= static_cast<UINT>(bitmap->height)
                           ? 0
                           : std::min<UINT>(cLines, bitmap->height - start);
    for (UINT line = 0; line < lines; ++line) {
        // Scan lines are counted in the order of the requested format.
        const int scan = static_cast<int>(start + line);
        // For a bottom-up request with height 10, scan 0 reads row 9 and scan 9 reads row 0.
        const int y = outBottomUp ? bitmap->height - 1 - scan : scan;
        // Output rows are packed at the requested format's stride from lpvBits itself, whatever
        // start is.
        BYTE* out = static_cast<BYTE*>(lpvBits) + static_cast<size_t>(line) * outStride;
        if (outBits == 8) {
            ReadIndexRow(*bitmap, y, out, indexMap);
        } else {
            ReadColorRow(*bitmap, y, out);
        }
    }
    return static_cast<int>(lines);
}
