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
    // Without a font of its own a device context measures zero and draws no text.
    static Font font(std::make_shared<const FontRaster>(), true);
    return &font;
}

namespace {

template <class T> T* OfKind(HGDIOBJ handle, ObjectKind kind) {
    GdiObject* object = ToObject(handle);
    return object != nullptr && object->kind == kind ? static_cast<T*>(object) : nullptr;
}

void Hold(GdiObject* object) {
    if (!object->stock) {
        object->selections.fetch_add(1, std::memory_order_relaxed);
    }
}

void Drop(GdiObject* object) {
    if (!object->stock) {
        object->selections.fetch_sub(1, std::memory_order_relaxed);
    }
}

// Replaces slot with the new object and hands back the old one.
template <class T> HGDIOBJ Swap(T*& slot, T* object) {
    T* previous = slot;
    Hold(object);
    Drop(previous);
    slot = object;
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
    Drop(dc->bitmap);
    Drop(dc->font);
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
    case ObjectKind::Bitmap: {
        auto* bitmap = static_cast<Bitmap*>(object);
        // A bitmap can be selected into one device context at a time.
        if (bitmap != dc->bitmap && !bitmap->stock && bitmap->selections.load() > 0) {
            return nullptr;
        }
        return Swap(dc->bitmap, bitmap);
    }
    case ObjectKind::Font:
        return Swap(dc->font, static_cast<Font*>(object));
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
    // An object still selected into a device context stays alive.
    if (object->selections.load() > 0) {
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
