// The art drawn the plain way: one white surface for the whole picture, and every cell in
// turn, row by row, with the drawing calls that its mode names.
#pragma once

#include "engine/conversion_job.h"
#include "engine/glyph_set.h"
#include "engine/memory_dc.h"

#include <cstring>
#include <string>
#include <vector>

// The pixels as the image library stores a width x height 32-bit image: rows bottom-up,
// 4 x width bytes each.
inline std::vector<BYTE> ReferenceArt(const CGlyphSet& glyphs, ArtMode mode, int width, int height,
                                      const std::string& chars, const std::vector<DWORD>& colors) {
    const int cw = glyphs.m_nGlyphWidth[' '];
    const int ch = glyphs.m_nGlyphHeight[' '];
    const int cols = width / cw;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    HBITMAP hSurface = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    const size_t size = static_cast<size_t>(width) * 4 * height;
    std::memset(pBits, 0xFF, size);
    HDC hDC = CreateScreenCompatibleDC();
    HGDIOBJ hOldBitmap = SelectObject(hDC, hSurface);
    HGDIOBJ hOldFont = SelectObject(hDC, glyphs.m_Font.GetSafeHandle());
    for (size_t k = 0; k < chars.size(); ++k) {
        const int x = static_cast<int>(k) % cols * cw;
        const int y = static_cast<int>(k) / cols * ch;
        RECT cell = {x, y, x + cw, y + ch};
        if (mode == ArtMode::BlackAndWhite) {
            BitBlt(hDC, x, y, cw, ch, glyphs.m_hGlyphDC[static_cast<BYTE>(chars[k])], 0, 0,
                   SRCCOPY);
            continue;
        }
        if (mode == ArtMode::DenseColor) {
            FillRect(hDC, &cell, CreateSolidBrush(colors[k]));
            SetBkColor(hDC, colors[k]);
        }
        SetTextColor(hDC, mode == ArtMode::DenseColor ? RGB(255, 255, 255) : colors[k]);
        DrawTextA(hDC, &chars[k], 1, &cell, DT_CENTER | DT_VCENTER);
    }
    std::vector<BYTE> art(static_cast<BYTE*>(pBits), static_cast<BYTE*>(pBits) + size);
    SelectObject(hDC, hOldFont);
    SelectObject(hDC, hOldBitmap);
    DeleteDC(hDC);
    DeleteObject(hSurface);
    return art;
}

// The bar's positions of a completed conversion of rows rows of cells ch pixels high in a
// picture height pixels high: after each row matched, then after each row drawn.
inline std::vector<int> ReferencePositions(int height, int ch, int rows) {
    std::vector<int> positions;
    const auto percent = [](double fraction) {
        return static_cast<int>(static_cast<double>(static_cast<float>(fraction)) * 100.0);
    };
    for (int r = 0; r < rows; ++r) {
        positions.push_back(percent(static_cast<double>((r + 1) * ch) / height * 0.5));
    }
    for (int r = 0; r < rows; ++r) {
        positions.push_back(percent(static_cast<double>(r) / rows * 0.5 + 0.5));
    }
    return positions;
}
