// Fonts and text: creating a font by cell height, measuring and drawing a line of text.
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/pixel_ops.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>
#include <new>

using namespace gdi_detail;

namespace {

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

// The pixels x <= i < x + 4 of a row of a single character: ink where the ink mask has a
// bit, the background where only the cell mask has one, the pixel as it was elsewhere.
__m128i FourPixels(const BYTE* pixel, unsigned ink, unsigned cell, __m128i inkFour,
                   __m128i backgroundFour) {
    const __m128i bits = _mm_set_epi32(8, 4, 2, 1);
    const auto has = [&bits](unsigned nibble) {
        return _mm_cmpeq_epi32(_mm_and_si128(_mm_set1_epi32(static_cast<int>(nibble)), bits), bits);
    };
    const __m128i isInk = has(ink);
    const __m128i isCell = has(cell);
    const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixel));
    const __m128i ground =
        _mm_or_si128(_mm_and_si128(isCell, backgroundFour), _mm_andnot_si128(isCell, old));
    return _mm_or_si128(_mm_and_si128(isInk, inkFour), _mm_andnot_si128(isInk, ground));
}

// One character into a 32-bit bitmap, in one pass over the pixels from the pen position
// up to right: its ink, and the background in the first cellWidth pixels. The cell's rows
// are whole and the ink lies in them (the glyph has row masks). Whole groups of four run on
// up to room, as pixels outside both masks are written back as they were.
void DrawMaskedCharacter(const Bitmap& bitmap, const GlyphRaster& glyph, LONG left, LONG top,
                         int cellWidth, int right, int room, DWORD ink, DWORD background) {
    const __m128i inkFour = _mm_set1_epi32(static_cast<int>(ink));
    const __m128i backgroundFour = _mm_set1_epi32(static_cast<int>(background));
    const auto lowBits = [](int count) {
        return count >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
    };
    const int span = right - left;
    const int groups = std::min((span + 3) / 4, (room - left) / 4);
    const std::uint64_t cellMask = lowBits(cellWidth);
    const std::uint64_t spanMask = lowBits(span);
    BYTE* row = bitmap.Row(top) + 4 * left;
    for (const std::uint64_t rowMask : glyph.rowMasks) {
        const std::uint64_t inkMask = rowMask & spanMask;
        int x = 0;
        for (; x < 4 * groups; x += 4) {
            const __m128i four = FourPixels(row + 4 * x, (inkMask >> x) & 0xF,
                                            (cellMask >> x) & 0xF, inkFour, backgroundFour);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + 4 * x), four);
        }
        for (; x < span; ++x) {
            if (((inkMask | cellMask) >> x & 1) != 0) {
                const DWORD pixel = (inkMask >> x & 1) != 0 ? ink : background;
                std::memcpy(row + 4 * x, &pixel, 4);
            }
        }
        row += bitmap.RowStep();
    }
}

// Draws text as a single character in one pass when it can: one character of a glyph with
// row masks into a 32-bit bitmap, with the cell's left edge and rows not clipped.
bool DrawSingleCharacter(const DeviceContext& dc, const FontRaster& font, const BYTE* text,
                         int count, LONG left, LONG top, const RECT& clip, const RECT& cells,
                         DWORD ink) {
    if (count != 1 || dc.bitmap->bitsPerPixel != 32) {
        return false;
    }
    const GlyphRaster& glyph = font.Glyph(text[0]);
    if (glyph.rowMasks.empty() || cells.left != left || cells.right <= left || cells.top != top ||
        cells.bottom != top + font.CellHeight()) {
        return false;
    }
    const LONG right = std::min<LONG>(clip.right, left + std::max(glyph.advance, glyph.inkRight));
    DrawMaskedCharacter(*dc.bitmap, glyph, left, top, cells.right - left, right, clip.right, ink,
                        EncodeColor(*dc.bitmap, dc.bkColor));
    return true;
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
    const DWORD ink = EncodeColor(*dc.bitmap, dc.textColor);
    if (DrawSingleCharacter(dc, font, text, count, left, top, clip, cells, ink)) {
        return;
    }
    FillBox(*dc.bitmap, cells, dc.bkColor);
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
    // Any height asks for a cell of that many pixels; the face is always the built-in one.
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
