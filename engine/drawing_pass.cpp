#include "engine/drawing_pass.h"
#include "engine/band_pass.h"
#include "engine/glyph_set.h"
#include "engine/memory_dc.h"

#include "platform/fip_win_image.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

bool OutputFits(const ConversionJob& job, fipWinImage* pOutput) {
    if (pOutput == nullptr || !pOutput->isValid()) {
        return false;
    }
    return static_cast<int>(pOutput->getWidth()) == job.nWidth &&
           static_cast<int>(pOutput->getHeight()) == job.nHeight &&
           pOutput->getBitsPerPixel() == 32 &&
           static_cast<long>(pOutput->getScanWidth()) == 4L * job.nWidth;
}

// The pixel rows top <= y < bottom of the output image as a drawing surface of their own: a
// memory context holding a DIB section over those rows of the image's pixels, its origin at
// the band's top-left pixel. Each band draws through its own, so threads share no context.
class BandSurface {
public:
    BandSurface(fipWinImage& output, int top, int bottom)
        : m_width(static_cast<int>(output.getWidth())), m_height(bottom - top),
          // Rows are stored bottom-up: the band's lowest row comes first in memory.
          m_pRows(output.accessPixels() +
                  static_cast<size_t>(output.getHeight() - bottom) * output.getScanWidth()) {
        // The header alone: a 32-bit image has no colour table, so the image library's
        // pixels follow it at once.
        BITMAPINFO info{};
        info.bmiHeader = output.getInfo()->bmiHeader;
        info.bmiHeader.biHeight = m_height;
        info.bmiHeader.biSizeImage = 0;
        m_hBitmap = CreateDIBSectionOnBits(&info, m_pRows);
        if (m_hBitmap != nullptr) {
            m_hDC = CreateScreenCompatibleDC();
            m_hOldBitmap = SelectObject(m_hDC, m_hBitmap);
        }
    }
    ~BandSurface() {
        if (m_hBitmap != nullptr) {
            SelectObject(m_hDC, m_hOldBitmap);
            DeleteDC(m_hDC);
            DeleteObject(m_hBitmap);
        }
    }
    BandSurface(const BandSurface&) = delete;
    BandSurface& operator=(const BandSurface&) = delete;

    // Null when the surface could not be made.
    HDC DC() const { return m_hDC; }

    // White paper for the art to be drawn on: every byte 0xFF.
    void Paper() const { std::memset(m_pRows, 0xFF, static_cast<size_t>(m_width) * 4 * m_height); }
    // The white paint of a cancel, with the stock white brush.
    void PaintWhite() const {
        const RECT whole = {0, 0, m_width, m_height};
        FillRect(m_hDC, &whole, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }

private:
    int m_width;
    int m_height;
    BYTE* m_pRows;
    HDC m_hDC = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOldBitmap = nullptr;
};

// Pixel rows of the cell rows first <= r < last; the last band also takes the rows below
// the cells, which no cell covers but which must be white.
struct PixelRows {
    int top;
    int bottom;
};
PixelRows PixelRowsOf(const ConversionJob& job, int first, int last) {
    return {first * job.nCellHeight, last == job.nRows ? job.nHeight : last * job.nCellHeight};
}

void PaintWhite(fipWinImage& output, PixelRows rows) {
    const BandSurface surface(output, rows.top, rows.bottom);
    if (surface.DC() != nullptr) {
        surface.PaintWhite();
    }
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

// Row r of the character grid: the chosen codes, spaces where none was placed.
void FillGridRow(const ConversionJob& job, int r, int* pMatchGrid, BYTE* pCharGrid) {
    for (int k = r * job.nCols; k < (r + 1) * job.nCols; ++k) {
        if (pMatchGrid[k] <= 0) {
            pMatchGrid[k] = ' ';
        }
        pCharGrid[k] = static_cast<BYTE>(pMatchGrid[k]);
    }
}

// The cells of row r onto a surface whose top is pixel row top.
void DrawRow(const ConversionJob& job, int r, const BYTE* pCharGrid, const DWORD* pColorGrid,
             HDC hSurface, int top) {
    for (int c = 0; c < job.nCols; ++c) {
        const int k = r * job.nCols + c;
        DrawCell(hSurface, job, &pCharGrid[k], pColorGrid[k], c * job.nCellWidth,
                 r * job.nCellHeight - top);
    }
}

// After a cancel the art ends white: the rows drawn before it are painted over.
void PaintDrawnRowsWhite(const ConversionJob& job, const std::vector<char>& drawn,
                         fipWinImage& output) {
    for (int r = 0; r < job.nRows;) {
        if (!drawn[r]) {
            ++r;
            continue;
        }
        const int first = r;
        while (r < job.nRows && drawn[r]) {
            ++r;
        }
        PaintWhite(output, PixelRowsOf(job, first, r));
    }
}

// What the threads of one drawing pass share.
struct DrawingBands {
    DrawingBands(const ConversionJob& drawnJob, fipWinImage* pOutput)
        : job(drawnJob), pCanvas(OutputFits(drawnJob, pOutput) ? pOutput : nullptr),
          drawn(drawnJob.nRows, 0) {}

    const ConversionJob& job;
    fipWinImage* pCanvas; // null when no pixel is to be written
    std::atomic<bool> cancelled{false};
    std::vector<char> drawn; // per row, written by the thread that draws the row
};

// One band into the character grid and onto the canvas: paper, then the cells, so that each
// pixel is written by one thread, and once unless a cell draws over it. Once cancelled, the
// white paint is all a band gets.
void DrawBand(DrawingBands& bands, const RowBand& band, int* pMatchGrid, BYTE* pCharGrid,
              const DWORD* pColorGrid) {
    const ConversionJob& job = bands.job;
    for (int r = band.first; r < band.last; ++r) {
        FillGridRow(job, r, pMatchGrid, pCharGrid);
    }
    if (bands.pCanvas == nullptr) {
        return;
    }
    const PixelRows rows = PixelRowsOf(job, band.first, band.last);
    const BandSurface surface(*bands.pCanvas, rows.top, rows.bottom);
    if (surface.DC() == nullptr) {
        return;
    }
    if (bands.cancelled.load(std::memory_order_relaxed)) {
        surface.PaintWhite();
        return;
    }
    surface.Paper();
    for (int r = band.first; r < band.last; ++r) {
        DrawRow(job, r, pCharGrid, pColorGrid, surface.DC(), rows.top);
        bands.drawn[r] = 1;
    }
}

} // namespace

void RunDrawingPass(const ConversionJob& job, int* pMatchGrid, BYTE* pCharGrid,
                    const DWORD* pColorGrid, fipWinImage* pOutput, const ProgressReporter& report) {
    DrawingBands bands(job, pOutput);
    if (bands.pCanvas != nullptr && job.nRows == 0) {
        BandSurface(*bands.pCanvas, 0, job.nHeight).Paper();
    }
    // No lock is held while the bands are drawn: the pane paints the blank image's colour
    // and reads none of its pixels until they are marked changed, which happens below,
    // under the pixel lock, once every band has ended.
    BandPass pass;
    pass.rows = job.nRows;
    pass.threads = PassThreads(job.nThreads);
    pass.work = [&](BandSource& source) {
        for (RowBand band; source.Next(band);) {
            DrawBand(bands, band, pMatchGrid, pCharGrid, pColorGrid);
        }
    };
    pass.rowComplete = [&](int r) {
        const double fraction = static_cast<double>(r) / job.nRows * 0.5 + 0.5;
        if (report(static_cast<float>(fraction))) {
            bands.cancelled.store(true, std::memory_order_relaxed);
        }
        return false; // the bar runs on to its last position
    };
    RunBandPass(pass);
    if (bands.pCanvas != nullptr) {
        if (bands.cancelled.load(std::memory_order_relaxed)) {
            PaintDrawnRowsWhite(job, bands.drawn, *bands.pCanvas);
        }
        // Only now does the pane show the drawn pixels instead of its blank image.
        std::lock_guard<std::mutex> lock(bands.pCanvas->pixelLock());
        bands.pCanvas->markPixelsChanged();
    }
}
