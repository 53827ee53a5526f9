// What the handles of gdi.h point at. Handles are plain pointers to these objects.
#pragma once

#include "platform/gdi/font_raster.h"
#include "platform/gdi/pixel_memory.h"
#include "platform/win_types.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

namespace gdi_detail {

enum class ObjectKind { Bitmap, Font };

struct GdiObject {
    GdiObject(ObjectKind objectKind, bool isStock) : kind(objectKind), stock(isStock) {}
    virtual ~GdiObject() = default;
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    const ObjectKind kind;
    const bool stock;
};

struct Bitmap : GdiObject {
    explicit Bitmap(bool isStock = false) : GdiObject(ObjectKind::Bitmap, isStock) {}

    // Device contexts that hold the bitmap (at most one); a held bitmap is not deleted.
    std::atomic<int> selections{0};

    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int stride = 0;
    bool bottomUp = true;
    BYTE* bits = nullptr;         // null for the stock bitmap: nothing to draw into
    pixel_memory::Buffer ownBits; // the pixels, unless the caller lent its own
    std::array<RGBQUAD, 256> colors{};
    std::array<DWORD, 256> colorPixels{}; // colors as 32-bit pixels: blue, green, red, 0

    void SetColors(const RGBQUAD* table, int first, int count) {
        for (int i = first; i < first + count; ++i) {
            colors[i] = table[i - first];
            colorPixels[i] = colors[i].rgbBlue | (colors[i].rgbGreen << 8) |
                             (static_cast<DWORD>(colors[i].rgbRed) << 16);
        }
    }

    // Row y counted from the top of the picture.
    BYTE* Row(int y) const { return bits + static_cast<long>(RowIndex(y)) * stride; }
    int RowIndex(int y) const { return bottomUp ? height - 1 - y : y; }
    // From one row to the next one down the picture.
    long RowStep() const { return bottomUp ? -static_cast<long>(stride) : stride; }
    bool Drawable() const { return bits != nullptr; }
};

struct Font : GdiObject {
    explicit Font(std::shared_ptr<const FontRaster> fontRaster, bool isStock = false)
        : GdiObject(ObjectKind::Font, isStock), raster(std::move(fontRaster)) {}
    std::shared_ptr<const FontRaster> raster;

    // One reference for the handle until it is deleted and one for each device context
    // that keeps the font; the last one to go frees it. Stock fonts are not counted.
    std::atomic<int> references{1};
    std::atomic<bool> deleted{false};
};

// A solid brush is nothing but its colour, so its handle carries the colour itself: making,
// selecting and deleting one costs no memory. The low bit, never set in an object's
// address, tells such a handle from the others.
constexpr std::uintptr_t kBrushTag = 1;
inline bool IsBrushHandle(HGDIOBJ handle) {
    return (reinterpret_cast<std::uintptr_t>(handle) & kBrushTag) != 0;
}
inline HBRUSH BrushHandle(COLORREF color) {
    return reinterpret_cast<HBRUSH>((static_cast<std::uintptr_t>(color) << 1) | kBrushTag);
}
inline COLORREF BrushColor(HGDIOBJ handle) {
    return static_cast<COLORREF>(reinterpret_cast<std::uintptr_t>(handle) >> 1);
}

struct DeviceContext {
    Bitmap* bitmap = nullptr;
    Font* font = nullptr; // the stock font or keptFont
    // The last font of its own that the context selected. It keeps a reference on it until
    // it selects another or is deleted, so selecting a font in and out again and again, as
    // drawing cell by cell does, touches no shared counter.
    Font* keptFont = nullptr;
    HBRUSH brush = BrushHandle(RGB(255, 255, 255));
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
};

// Shared stock objects; they are never changed or deleted.
Bitmap* StockBitmap();
Font* StockFont();

inline DeviceContext* ToDC(HDC hDC) {
    return reinterpret_cast<DeviceContext*>(hDC);
}
inline HDC ToHandle(DeviceContext* dc) {
    return reinterpret_cast<HDC>(dc);
}
// Null for a brush handle.
inline GdiObject* ToObject(HGDIOBJ handle) {
    return IsBrushHandle(handle) ? nullptr : static_cast<GdiObject*>(handle);
}
Bitmap* ToBitmap(HGDIOBJ handle);
Font* ToFont(HGDIOBJ handle);

} // namespace gdi_detail
