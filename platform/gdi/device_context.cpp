// Device contexts, object selection and deletion, stock objects and colours.
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_objects.h"

namespace gdi_detail {

Bitmap* StockBitmap() {
    // The one-pixel bitmap that a new memory device context holds; it has no storage.
    static Bitmap* const bitmap = [] {
        auto* b = new Bitmap(true);
        b->width = 1;
        b->height = 1;
        b->bitsPerPixel = 1;
        return b;
    }();
    return bitmap;
}

Font* StockFont() {
    // Without a font of its own a device context draws in the built-in face at the default
    // height; only if that cannot be loaded does it measure zero and draw nothing.
    static Font font(
        [] {
            std::shared_ptr<const FontRaster> raster = FontRaster::Load(kDefaultCellHeight);
            return raster ? raster : std::make_shared<const FontRaster>();
        }(),
        true);
    return &font;
}

namespace {

template <class T> T* OfKind(HGDIOBJ handle, ObjectKind kind) {
    GdiObject* object = ToObject(handle);
    return object != nullptr && object->kind == kind ? static_cast<T*>(object) : nullptr;
}

void HoldBitmap(Bitmap* bitmap) {
    if (!bitmap->stock) {
        bitmap->selections.fetch_add(1, std::memory_order_relaxed);
    }
}

void DropBitmap(Bitmap* bitmap) {
    if (!bitmap->stock) {
        bitmap->selections.fetch_sub(1, std::memory_order_relaxed);
    }
}

void ReleaseFont(Font* font) {
    if (font != nullptr && font->references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete font;
    }
}

HGDIOBJ SelectBitmap(DeviceContext* dc, Bitmap* bitmap) {
    // A bitmap can be selected into one device context at a time.
    if (bitmap != dc->bitmap && !bitmap->stock && bitmap->selections.load() > 0) {
        return nullptr;
    }
    Bitmap* previous = dc->bitmap;
    HoldBitmap(bitmap);
    DropBitmap(previous);
    dc->bitmap = bitmap;
    return static_cast<GdiObject*>(previous);
}

HGDIOBJ SelectFont(DeviceContext* dc, Font* font) {
    if (!font->stock && font != dc->keptFont) {
        font->references.fetch_add(1, std::memory_order_relaxed);
        ReleaseFont(dc->keptFont);
        dc->keptFont = font;
    }
    Font* previous = dc->font;
    dc->font = font;
    return static_cast<GdiObject*>(previous);
}

DeviceContext* NewDeviceContext() {
    auto* dc = new DeviceContext;
    dc->bitmap = StockBitmap();
    dc->font = StockFont();
    return dc;
}

} // namespace

Bitmap* ToBitmap(HGDIOBJ handle) {
    return OfKind<Bitmap>(handle, ObjectKind::Bitmap);
}
Font* ToFont(HGDIOBJ handle) {
    return OfKind<Font>(handle, ObjectKind::Font);
}

} // namespace gdi_detail

using namespace gdi_detail;

HDC GetDC(HWND) {
    // There is no screen to draw on: the screen's context only serves as the model that
    // memory contexts are made compatible with, so each call hands out a fresh one.
    return ToHandle(NewDeviceContext());
}

int ReleaseDC(HWND, HDC hDC) {
    return DeleteDC(hDC);
}

HDC CreateCompatibleDC(HDC) {
    return ToHandle(NewDeviceContext());
}

BOOL DeleteDC(HDC hDC) {
    DeviceContext* dc = ToDC(hDC);
    if (dc == nullptr) {
        return FALSE;
    }
    DropBitmap(dc->bitmap);
    ReleaseFont(dc->keptFont);
    delete dc;
    return TRUE;
}

HGDIOBJ SelectObject(HDC hDC, HGDIOBJ hObject) {
    DeviceContext* dc = ToDC(hDC);
    if (dc != nullptr && IsBrushHandle(hObject)) {
        HBRUSH previous = dc->brush;
        dc->brush = static_cast<HBRUSH>(hObject);
        return previous;
    }
    GdiObject* object = ToObject(hObject);
    if (dc == nullptr || object == nullptr) {
        return nullptr;
    }
    switch (object->kind) {
    case ObjectKind::Bitmap:
        return SelectBitmap(dc, static_cast<Bitmap*>(object));
    case ObjectKind::Font:
        return SelectFont(dc, static_cast<Font*>(object));
    }
    return nullptr;
}

BOOL DeleteObject(HGDIOBJ hObject) {
    if (IsBrushHandle(hObject)) {
        return TRUE; // nothing to free
    }
    GdiObject* object = ToObject(hObject);
    if (object == nullptr) {
        return FALSE;
    }
    if (object->stock) {
        return TRUE;
    }
    if (object->kind == ObjectKind::Font) {
        // A font that device contexts still keep lives on until the last one lets go.
        auto* font = static_cast<Font*>(object);
        if (font->deleted.exchange(true)) {
            return FALSE;
        }
        ReleaseFont(font);
        return TRUE;
    }
    // A bitmap still selected into a device context stays alive.
    if (static_cast<Bitmap*>(object)->selections.load() > 0) {
        return FALSE;
    }
    delete object;
    return TRUE;
}

HGDIOBJ GetStockObject(int nIndex) {
    switch (nIndex) {
    case WHITE_BRUSH:
        return BrushHandle(RGB(255, 255, 255));
    case BLACK_BRUSH:
        return BrushHandle(RGB(0, 0, 0));
    default:
        return nullptr;
    }
}

namespace {

COLORREF ReplaceColor(HDC hDC, COLORREF DeviceContext::*member, COLORREF color) {
    DeviceContext* dc = ToDC(hDC);
    if (dc == nullptr) {
        return 0xFFFFFFFF;
    }
    const COLORREF previous = dc->*member;
    dc->*member = color;
    return previous;
}

} // namespace

COLORREF SetTextColor(HDC hDC, COLORREF color) {
    return ReplaceColor(hDC, &DeviceContext::textColor, color);
}

COLORREF SetBkColor(HDC hDC, COLORREF color) {
    return ReplaceColor(hDC, &DeviceContext::bkColor, color);
}
