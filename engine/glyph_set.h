// All 256 character codes rendered once at one character height in a fixed-pitch font,
// black on white: each as an 8-bit bitmap kept selected in a memory device context of its
// own, and as a copy of the same pixels at one byte per pixel (ink 0, paper a small fixed
// palette index), which is what cells are compared with.
#pragma once

#include "platform/gdi/gdi_object.h"

class CGlyphSet {
public:
    CGlyphSet();
    ~CGlyphSet();
    CGlyphSet(const CGlyphSet&) = delete;
    CGlyphSet& operator=(const CGlyphSet&) = delete;

    // Renders every code at character cell height nHeight; a built set is released first.
    // Always returns 0.
    int Build(int nHeight);
    void Release();

    CFont m_Font;
    HDC m_hGlyphDC[256];
    HBITMAP m_hGlyphBitmap[256];
    HBITMAP m_hOldBitmap[256];
    BYTE* m_pGlyphBits[256];
    int m_nGlyphWidth[256];
    int m_nGlyphHeight[256];
};
