/*
 * Renders each of the 256 character codes into its own 8-bit grey DIB section through GDI, then
 * copies the pixels into a top-down byte buffer per code. Build first releases any earlier set.
 * Release, also run by the destructor, frees every slot and resets it to null or zero, so it can
 * run any number of times.
 */
#include "engine/glyph_set.h"
#include "engine/memory_dc.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Room for the header and a full 256-entry colour table.
constexpr size_t kInfoSize = sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD);

// The storage is kInfoSize bytes, so bmiColors has room for all 256 entries.
BITMAPINFO* InfoIn(std::vector<BYTE>& storage) {
    return reinterpret_cast<BITMAPINFO*>(storage.data());
}

// Entry i is grey level i, so in the section a pixel's index equals its brightness.
void FillGreyTable(RGBQUAD* table) {
    for (int i = 0; i < 256; ++i) {
        table[i].rgbRed = table[i].rgbGreen = table[i].rgbBlue = static_cast<BYTE>(i);
        table[i].rgbReserved = 0;
    }
}

void FillHeader(BITMAPINFOHEADER& header, int width, int height) {
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 8;
    header.biCompression = BI_RGB;
    header.biSizeImage = 0;
    header.biXPelsPerMeter = 0;
    header.biYPelsPerMeter = 0;
    header.biClrUsed = 256;
    header.biClrImportant = 256;
}

} // namespace

// Zeroed slots let Release run on a set that was never built.
CGlyphSet::CGlyphSet() {
    std::memset(m_hGlyphDC, 0, sizeof(m_hGlyphDC));
    std::memset(m_hGlyphBitmap, 0, sizeof(m_hGlyphBitmap));
    std::memset(m_hOldBitmap, 0, sizeof(m_hOldBitmap));
    std::memset(m_pGlyphBits, 0, sizeof(m_pGlyphBits));
    std::memset(m_nGlyphWidth, 0, sizeof(m_nGlyphWidth));
    std::memset(m_nGlyphHeight, 0, sizeof(m_nGlyphHeight));
}

CGlyphSet::~CGlyphSet() {
    Release();
}

int CGlyphSet::Build(int nHeight) {
    Release();
    m_Font.Attach(CreateFontA(nHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                              OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY,
                              FIXED_PITCH | FF_MODERN, nullptr));

    std::vector<BYTE> infoStorage(kInfoSize);
    BITMAPINFO* pInfo = InfoIn(infoStorage);
    FillGreyTable(pInfo->bmiColors);

    for (int c = 0; c < 256; ++c) {
        m_hGlyphDC[c] = CreateScreenCompatibleDC();
        HGDIOBJ hOldFont = SelectObject(m_hGlyphDC[c], m_Font.GetSafeHandle());

        char szText[2];
        std::snprintf(szText, sizeof(szText), "%c", c);

        // A count of 1 keeps code 0 a character rather than an empty text.
        RECT rcMeasure = {0, 0, 0, 0};
        // With DT_CALCRECT nothing is drawn; rcMeasure.right gets the text width and the height is
        // returned.
        m_nGlyphHeight[c] = DrawTextA(m_hGlyphDC[c], szText, 1, &rcMeasure, DT_CALCRECT);
        // DIB rows are padded to four bytes, so a width rounded up to four leaves the rows
        // unpadded and width x height bytes hold the whole image; a measured width of 7 gives 8.
        m_nGlyphWidth[c] = (rcMeasure.right + 3) / 4 * 4;

        const size_t nBytes = static_cast<size_t>(m_nGlyphWidth[c]) * m_nGlyphHeight[c];
        m_pGlyphBits[c] = new BYTE[nBytes];
        std::memset(m_pGlyphBits[c], 255, nBytes);

        FillHeader(pInfo->bmiHeader, m_nGlyphWidth[c], m_nGlyphHeight[c]);
        void* pBits = nullptr;
        m_hGlyphBitmap[c] =
            CreateDIBSection(m_hGlyphDC[c], pInfo, DIB_RGB_COLORS, &pBits, nullptr, 0);
        m_hOldBitmap[c] = static_cast<HBITMAP>(SelectObject(m_hGlyphDC[c], m_hGlyphBitmap[c]));
        SetDIBColorTable(m_hGlyphDC[c], 0, 256, pInfo->bmiColors);

        // A new section holds no white pixel, so this whitens all of it.
        FloodFill(m_hGlyphDC[c], 0, 0, RGB(255, 255, 255));
        RECT rcDraw = {0, 0, rcMeasure.right, nHeight};
        DrawTextA(m_hGlyphDC[c], szText, 1, &rcDraw, DT_TOP | DT_LEFT);

        // The section is read while it is not selected.
        SelectObject(m_hGlyphDC[c], m_hOldBitmap[c]);
        std::vector<BYTE> readStorage(kInfoSize);
        BITMAPINFO* pReadInfo = InfoIn(readStorage);
        // A negative height reads rows top-down, so the buffer starts with the glyph's top row.
        FillHeader(pReadInfo->bmiHeader, m_nGlyphWidth[c], -m_nGlyphHeight[c]);
        GetDIBits(m_hGlyphDC[c], m_hGlyphBitmap[c], 0, m_nGlyphHeight[c], m_pGlyphBits[c],
                  pReadInfo, DIB_PAL_COLORS);

        // The section goes back into its DC and stays selected there, with the DC's first bitmap
        // kept in m_hOldBitmap for Release; the DC's original font is restored.
        SelectObject(m_hGlyphDC[c], m_hGlyphBitmap[c]);
        SelectObject(m_hGlyphDC[c], hOldFont);
    }
    return 0;
}

void CGlyphSet::Release() {
    m_Font.DeleteObject();
    for (int c = 0; c < 256; ++c) {
        if (m_hGlyphDC[c] != nullptr) {
            // Restoring the original bitmap deselects the section, so the DeleteObject below can
            // free it.
            if (m_hOldBitmap[c] != nullptr) {
                SelectObject(m_hGlyphDC[c], m_hOldBitmap[c]);
            }
            DeleteDC(m_hGlyphDC[c]);
        }
        if (m_hGlyphBitmap[c] != nullptr) {
            DeleteObject(m_hGlyphBitmap[c]);
        }
        delete[] m_pGlyphBits[c];
        // Nulls and zeros make a later Release skip this slot.
        m_hGlyphDC[c] = nullptr;
        m_hGlyphBitmap[c] = nullptr;
        m_hOldBitmap[c] = nullptr;
        m_pGlyphBits[c] = nullptr;
        m_nGlyphWidth[c] = 0;
        m_nGlyphHeight[c] = 0;
    }
}
