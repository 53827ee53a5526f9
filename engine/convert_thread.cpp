#include "engine/convert_thread.h"
#include "engine/drawing_pass.h"
#include "engine/matching_pass.h"
#include "engine/top_down_rows.h"

#include "platform/fip_win_image.h"
#include "platform/window/window_styles.h"

#include <cstdlib>
#include <memory>
#include <new>

const char kNoCharactersMessage[] =
    "No Characters Have Been Selected!  Please click Select All or manually check some "
    "characters to be used to generate the artwork.";

namespace {

// Fills the 256-entry selection table from the tree; returns how many items are checked.
int ReadSelection(CConversionHost* pHost, BYTE* pSelection) {
    int nSelected = 0;
    for (HTREEITEM hItem = pHost->GetNextCharItem(nullptr, TVGN_ROOT); hItem != nullptr;
         hItem = pHost->GetNextCharItem(hItem, TVGN_NEXT)) {
        const BYTE code = static_cast<BYTE>(pHost->GetCharItemData(hItem));
        const BOOL checked = pHost->GetCharItemCheck(hItem);
        pSelection[code] = checked ? 1 : 0;
        if (checked) {
            ++nSelected;
        }
    }
    return nSelected;
}

double ReadThreshold(CConversionHost* pHost) {
    char szText[256] = {};
    pHost->GetThresholdText(szText, sizeof(szText));
    szText[sizeof(szText) - 1] = '\0';
    return std::strtod(szText, nullptr);
}

// The worker's three grids, made before anything is written, so that a lack of memory
// ends in a conversion without cells rather than in a crash.
struct Grids {
    explicit Grids(size_t nCells)
        : match(new (std::nothrow) int[nCells]), colors(new (std::nothrow) DWORD[nCells]),
          chars(new (std::nothrow) BYTE[nCells]) {
        if (Complete()) {
            std::fill_n(match.get(), nCells, -1);
            std::fill_n(colors.get(), nCells, 0);
            std::fill_n(chars.get(), nCells, ' ');
        }
    }
    bool Complete() const { return match && colors && chars; }

    std::unique_ptr<int[]> match;
    std::unique_ptr<DWORD[]> colors;
    std::unique_ptr<BYTE[]> chars;
};

// Hands a grid to the host, which owns it from then on.
template <class T> T* Install(T*& pHostGrid, std::unique_ptr<T[]>& grid) {
    delete[] pHostGrid;
    pHostGrid = grid.release();
    return pHostGrid;
}

} // namespace

int ReportProgress(CConversionHost* pHost, float fraction) {
    pHost->SetProgressPos(static_cast<int>(static_cast<double>(fraction) * 100.0));
    return pHost->IsCancelRequested() ? 1 : 0;
}

UINT ConvertThreadProc(LPVOID pParam) {
    auto* pHost = static_cast<CConversionHost*>(pParam);
    BYTE selection[256] = {};
    if (ReadSelection(pHost, selection) <= 0) {
        pHost->ShowWorkerMessage(kNoCharactersMessage);
        return static_cast<UINT>(-1);
    }

    ConversionJob job;
    job.pSelection = selection;
    job.threshold = ReadThreshold(pHost);
    job.pGlyphSet = pHost->m_pGlyphSet;
    job.nArtMode = pHost->m_nArtMode;
    const TopDownRows grey = ReadTopDown(pHost->m_pGreyImage, 8);
    const TopDownRows color = ReadTopDown(pHost->m_pColorImage, 32);
    job.nWidth = grey.nWidth;
    job.nHeight = grey.nHeight;
    job.pGrey = grey.pTop;
    job.nGreyPitch = grey.nPitch;
    job.pColor = color.pTop;
    job.nColorPitch = color.nPitch;
    SetCellGeometry(job);
    // Without both copies, of the same size, no cell can be measured.
    if (!job.pGrey || !job.pColor || color.nWidth != job.nWidth || color.nHeight != job.nHeight) {
        job.nCols = job.nRows = 0;
    }

    auto grids = std::make_unique<Grids>(static_cast<size_t>(job.nCols) * job.nRows);
    if (!grids->Complete()) {
        job.nCols = job.nRows = 0;
        grids = std::make_unique<Grids>(0);
    }

    pHost->m_nCols = job.nCols;
    pHost->m_nRows = job.nRows;
    DWORD* pColorGrid = Install(pHost->m_pColorGrid, grids->colors);
    const ProgressReporter report = [pHost](float fraction) {
        return ReportProgress(pHost, fraction);
    };
    RunMatchingPass(job, grids->match.get(), pColorGrid, report);

    BYTE* pCharGrid = Install(pHost->m_pCharGrid, grids->chars);
    pHost->ClearOutputImage();
    pHost->CreateBlankOutputImage(job.nWidth, job.nHeight);
    pHost->InvalidateOutputPane();
    fipWinImage* pOutput = pHost->GetOutputImage();
    RunDrawingPass(job, grids->match.get(), pCharGrid, pColorGrid, pOutput, report);
    return 0;
}
