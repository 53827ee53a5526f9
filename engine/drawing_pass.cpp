#include "engine/drawing_pass.h"
#include "engine/glyph_set.h"
#include "engine/memory_dc.h"

#include "platform/fip_win_image.h"

#include <cstring>
#include <mutex>

namespace {

// The off-screen drawing surface: a 32-bit DIB section selected into a memory context.
struct Surface {
    HDC hDC = nullptr;
    HBITMAP hBitmap = nullptr;
    HGDIOBJ hOldBitmap = nullptr;
};

bool OutputFits(const ConversionJob& job, fipWinImage* pOutput, const BITMAPINFO* pReadInfo) {
    if (pOutput == nullptr || pReadInfo == nullptr || !pOutput->isValid()) {
        return false;
    }
    const BITMAPINFOHEADER& read = pReadInfo->bmiHeader;
    return static_cast<int>(pOutput->getWidth()) == job.nWidth &&
           static_cast<int>(pOutput->getHeight()) == job.nHeight &&
           pOutput->getBitsPerPixel() == 32 &&
           static_cast<long>(pOutput->getScanWidth()) == 4L * job.nWidth &&
           read.biWidth == job.nWidth && read.biHeight == job.nHeight && read.biBitCount == 32;
}

Surface MakeSurface(const ConversionJob& job, fipWinImage& output) {
    Surface surface;
    surface.hDC = CreateScreenCompatibleDC();
    void* pBits = nullptr;
    surface.hBitmap =
        CreateDIBSection(surface.hDC, output.getInfo(), DIB_RGB_COLORS, &pBits, nullptr, 0);
    if (surface.hBitmap == nullptr) {
        DeleteDC(surface.hDC);
        return Surface{};
    }
    std::memset(pBits, 0xFF, static_cast<size_t>(job.nWidth) * 4 * job.nHeight);
    surface.hOldBitmap = SelectObject(surface.hDC, surface.hBitmap);
    return surface;
}

void DrawCharacter(HDC hDC, const CGlyphSet& glyphSet, const BYTE* pChar, RECT rect) {
    HGDIOBJ hOldFont = SelectObject(hDC, glyphSet.m_Font.GetSafeHandle());
    DrawTextA(hDC, reinterpret_cast<const char*>(pChar), 1, &rect, DT_CENTER | DT_VCENTER);
    SelectObject(hDC, hOldFont);
}

void DrawCell(HDC hDC, const ConversionJob& job, const BYTE* pChar, COLORREF color, int x, int y) {
    const CGlyphSet& glyphSet = *job.pGlyphSet;
    const RECT rect = {x, y, x + job.nCellWidth, y + job.nCellHeight};
    switch (job.nArtMode) {
    case 0:
        BitBlt(hDC, x, y, job.nCellWidth, job.nCellHeight, glyphSet.m_hGlyphDC[*pChar], 0, 0,
               SRCCOPY);
        break;
    case 1:
        SetTextColor(hDC, color);
        DrawCharacter(hDC, glyphSet, pChar, rect);
        break;
    case 2: {
        HBRUSH hBrush = CreateSolidBrush(color);
        FillRect(hDC, &rect, hBrush);
        DeleteObject(hBrush);
        SetTextColor(hDC, RGB(255, 255, 255));
        SetBkColor(hDC, color);
        DrawCharacter(hDC, glyphSet, pChar, rect);
        break;
    }
    default:
        break;
    }
}

// Reads the surface back, in the image library's bottom-up row order, straight into the
// output image, under the image's pixel lock since the pane may paint from another thread.
// The read either delivers every row or touches nothing, so no copy buffer is needed.
void CopyBack(const ConversionJob& job, Surface& surface, fipWinImage& output,
              const BITMAPINFO* pReadInfo) {
    SelectObject(surface.hDC, surface.hOldBitmap);
    {
        std::lock_guard<std::mutex> lock(output.pixelLock());
        if (GetDIBits(surface.hDC, surface.hBitmap, 0, job.nHeight, output.accessPixels(),
                      pReadInfo, DIB_RGB_COLORS) == job.nHeight) {
            output.markPixelsChanged();
        }
    }
    DeleteDC(surface.hDC);
    DeleteObject(surface.hBitmap);
}

} // namespace

void RunDrawingPass(const ConversionJob& job, int* pMatchGrid, BYTE* pCharGrid,
                    const DWORD* pColorGrid, fipWinImage* pOutput, const BITMAPINFO* pReadInfo,
                    const ProgressReporter& report) {
    Surface surface;
    if (OutputFits(job, pOutput, pReadInfo)) {
        surface = MakeSurface(job, *pOutput);
    }
    // Once cancelled the art ends white whatever is drawn after, so the rows left are not
    // drawn and the surface is painted white once.
    bool cancelled = false;
    for (int r = 0; r < job.nRows; ++r) {
        for (int c = 0; c < job.nCols; ++c) {
            const int k = r * job.nCols + c;
            if (pMatchGrid[k] <= 0) {
                pMatchGrid[k] = ' ';
            }
            pCharGrid[k] = static_cast<BYTE>(pMatchGrid[k]);
            if (surface.hDC != nullptr && !cancelled) {
                DrawCell(surface.hDC, job, &pCharGrid[k], pColorGrid[k], c * job.nCellWidth,
                         r * job.nCellHeight);
            }
        }
        const double fraction = static_cast<double>(r) / job.nRows * 0.5 + 0.5;
        if (report(static_cast<float>(fraction)) && !cancelled) {
            cancelled = true;
            if (surface.hDC != nullptr) {
                const RECT whole = {0, 0, job.nWidth, job.nHeight};
                FillRect(surface.hDC, &whole, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            }
        }
    }
    if (surface.hDC != nullptr) {
        CopyBack(job, surface, *pOutput, pReadInfo);
    }
}
