#include "engine/drawing_pass.h"
#include "engine/glyph_set.h"
#include "engine/memory_dc.h"

#include "platform/fip_win_image.h"

#include <cstring>
#include <mutex>

namespace {

// The output image as a drawing surface: a memory context holding a DIB section over the
// image's own pixels.
struct Surface {
    HDC hDC = nullptr;
    HBITMAP hBitmap = nullptr;
    HGDIOBJ hOldBitmap = nullptr;
};

bool OutputFits(const ConversionJob& job, fipWinImage* pOutput) {
    if (pOutput == nullptr || !pOutput->isValid()) {
        return false;
    }
    return static_cast<int>(pOutput->getWidth()) == job.nWidth &&
           static_cast<int>(pOutput->getHeight()) == job.nHeight &&
           pOutput->getBitsPerPixel() == 32 &&
           static_cast<long>(pOutput->getScanWidth()) == 4L * job.nWidth;
}

// Paper first: the art starts white whatever the pane filled the image with.
Surface MakeSurface(const ConversionJob& job, fipWinImage& output) {
    Surface surface;
    surface.hDC = CreateScreenCompatibleDC();
    surface.hBitmap = CreateDIBSectionOnBits(output.getInfo(), output.accessPixels());
    if (surface.hBitmap == nullptr) {
        DeleteDC(surface.hDC);
        return Surface{};
    }
    {
        std::lock_guard<std::mutex> lock(output.pixelLock());
        std::memset(output.accessPixels(), 0xFF, static_cast<size_t>(job.nWidth) * 4 * job.nHeight);
    }
    surface.hOldBitmap = SelectObject(surface.hDC, surface.hBitmap);
    return surface;
}

void FreeSurface(Surface& surface) {
    SelectObject(surface.hDC, surface.hOldBitmap);
    DeleteDC(surface.hDC);
    DeleteObject(surface.hBitmap);
}

void DrawCharacter(HDC hDC, const CGlyphSet& glyphSet, const BYTE* pChar, RECT rect) {
    HGDIOBJ hOldFont = SelectObject(hDC, glyphSet.m_Font.GetSafeHandle());
    DrawTextA(hDC, reinterpret_cast<const char*>(pChar), 1, &rect, DT_CENTER | DT_VCENTER);
    SelectObject(hDC, hOldFont);
}

void DrawCell(HDC hDC, const ConversionJob& job, const BYTE* pChar, COLORREF color, int x, int y) {
    const CGlyphSet& glyphSet = *job.pGlyphSet;
    const RECT rect = {x, y, x + job.nCellWidth, y + job.nCellHeight};
    switch (job.artMode) {
    case ArtMode::BlackAndWhite:
        BitBlt(hDC, x, y, job.nCellWidth, job.nCellHeight, glyphSet.m_hGlyphDC[*pChar], 0, 0,
               SRCCOPY);
        break;
    case ArtMode::SparseColor:
        SetTextColor(hDC, color);
        DrawCharacter(hDC, glyphSet, pChar, rect);
        break;
    case ArtMode::DenseColor: {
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

// One row of cells into the character grid and, unless surface is null, onto the surface.
void DrawRow(const ConversionJob& job, int r, int* pMatchGrid, BYTE* pCharGrid,
             const DWORD* pColorGrid, HDC hSurface) {
    for (int c = 0; c < job.nCols; ++c) {
        const int k = r * job.nCols + c;
        if (pMatchGrid[k] <= 0) {
            pMatchGrid[k] = ' ';
        }
        pCharGrid[k] = static_cast<BYTE>(pMatchGrid[k]);
        if (hSurface != nullptr) {
            DrawCell(hSurface, job, &pCharGrid[k], pColorGrid[k], c * job.nCellWidth,
                     r * job.nCellHeight);
        }
    }
}

} // namespace

void RunDrawingPass(const ConversionJob& job, int* pMatchGrid, BYTE* pCharGrid,
                    const DWORD* pColorGrid, fipWinImage* pOutput, const ProgressReporter& report) {
    Surface surface;
    if (OutputFits(job, pOutput)) {
        surface = MakeSurface(job, *pOutput);
    }
    // The pane may paint the image meanwhile: every write holds its pixel lock, never across
    // a report, which waits for the user-interface thread. Once cancelled the art ends white
    // whatever is drawn after, so the rows left are not drawn and it is painted white once.
    bool cancelled = false;
    for (int r = 0; r < job.nRows; ++r) {
        if (surface.hDC != nullptr && !cancelled) {
            std::lock_guard<std::mutex> lock(pOutput->pixelLock());
            DrawRow(job, r, pMatchGrid, pCharGrid, pColorGrid, surface.hDC);
        } else {
            DrawRow(job, r, pMatchGrid, pCharGrid, pColorGrid, nullptr);
        }
        const double fraction = static_cast<double>(r) / job.nRows * 0.5 + 0.5;
        if (report(static_cast<float>(fraction)) && !cancelled) {
            cancelled = true;
            if (surface.hDC != nullptr) {
                const RECT whole = {0, 0, job.nWidth, job.nHeight};
                std::lock_guard<std::mutex> lock(pOutput->pixelLock());
                FillRect(surface.hDC, &whole, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            }
        }
    }
    if (surface.hDC != nullptr) {
        // Only now does the pane show the drawn pixels instead of its blank image.
        {
            std::lock_guard<std::mutex> lock(pOutput->pixelLock());
            pOutput->markPixelsChanged();
        }
        FreeSurface(surface);
    }
}
