// Fonts and text: creating a font by cell height, measuring and drawing a line of text.
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/pixel_ops.h"

#include <algorithm>
#include <cstring>
#include <new>

using namespace gdi_detail;

namespace {

// The height a request of 0 gets.
constexpr int kDefaultCellHeight = 16;

int TextWidth(const FontRaster& font, const BYTE* text, int count) {
    int width = 0;
    for (int i = 0; i < count; ++i) {
        width += font.Glyph(text[i]).advance;
    }
    return width;
}

LONG AlignedLeft(const RECT& rect, int width, UINT format) {
    if (format & DT_CENTER) {
        return rect.left + (rect.right - rect.left - width) / 2;
    }
    if (format & DT_RIGHT) {
        return rect.right - width;
    }
    return rect.left;
}

// Vertical alignment applies to single lines only.
LONG AlignedTop(const RECT& rect, int height, UINT format) {
    if (!(format & DT_SINGLELINE)) {
        return rect.top;
    }
    if (format & DT_VCENTER) {
        return rect.top + (rect.bottom - rect.top - height) / 2;
    }
    if (format & DT_BOTTOM) {
        return rect.bottom - height;
    }
    return rect.top;
}

void DrawInk(const Bitmap& bitmap, const GlyphRaster& glyph, LONG penX, LONG top, const RECT& clip,
             DWORD ink) {
    for (const InkRun& run : glyph.ink) {
        const LONG y = top + run.y;
        const LONG x0 = std::max<LONG>(penX + run.x0, clip.left);
        const LONG x1 = std::min<LONG>(penX + run.x1, clip.right);
        if (y >= clip.top && y < clip.bottom && x0 < x1) {
            FillSpan(bitmap, y, x0, x1, ink);
        }
    }
}

void DrawLine(const DeviceContext& dc, const FontRaster& font, const BYTE* text, int count,
              const RECT& rect, UINT format) {
    const int width = TextWidth(font, text, count);
    const LONG left = AlignedLeft(rect, width, format);
    const LONG top = AlignedTop(rect, font.CellHeight(), format);
    RECT clip =
        (format & DT_NOCLIP) ? RECT{left, top, left + width, top + font.CellHeight()} : rect;
    if (!ClipToBitmap(*dc.bitmap, clip)) {
        return;
    }
    // The background is opaque: the text's cells take the background colour first.
    RECT cells{std::max(left, clip.left), std::max(top, clip.top),
               std::min<LONG>(left + width, clip.right),
               std::min<LONG>(top + font.CellHeight(), clip.bottom)};
    FillBox(*dc.bitmap, cells, dc.bkColor);
    const DWORD ink = EncodeColor(*dc.bitmap, dc.textColor);
    LONG penX = left;
    for (int i = 0; i < count; ++i) {
        const GlyphRaster& glyph = font.Glyph(text[i]);
        DrawInk(*dc.bitmap, glyph, penX, top, clip, ink);
        penX += glyph.advance;
    }
}

} // namespace

HFONT CreateFontA(int cHeight, int, int, int, int, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD,
                  DWORD, LPCSTR) {
    // Any height asks for a cell of that many pixels; the face is always the fixed-pitch
    // one that fontconfig chooses.
    const int cellHeight = cHeight == 0 ? kDefaultCellHeight : std::abs(cHeight);
    std::shared_ptr<const FontRaster> raster = FontRaster::Load(cellHeight);
    if (!raster) {
        return nullptr;
    }
    auto* font = new (std::nothrow) Font(std::move(raster));
    return reinterpret_cast<HFONT>(static_cast<GdiObject*>(font));
}

int DrawTextA(HDC hDC, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format) {
    DeviceContext* dc = ToDC(hDC);
    if (dc == nullptr || lpchText == nullptr || lprc == nullptr) {
        return 0;
    }
    // A count of -1 means a zero-terminated text; any other count includes zero bytes.
    const int count = cchText < 0 ? static_cast<int>(std::strlen(lpchText)) : cchText;
    const FontRaster& font = *dc->font->raster;
    const auto* text = reinterpret_cast<const BYTE*>(lpchText);
    if (format & DT_CALCRECT) {
        lprc->right = lprc->left + TextWidth(font, text, count);
        lprc->bottom = lprc->top + font.CellHeight();
        return font.CellHeight();
    }
    DrawLine(*dc, font, text, count, *lprc, format);
    return font.CellHeight();
}
