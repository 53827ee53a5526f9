#include "engine/convert_thread.h"
#include "engine/drawing_pass.h"
#include "engine/matching_pass.h"
#include "engine/top_down_copy.h"

#include "platform/fip_win_image.h"
#include "platform/window/window_styles.h"

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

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

template <class T> T* ReplaceGrid(T*& pGrid, size_t nEntries, T value) {
    delete[] pGrid;
    pGrid = new T[nEntries];
    std::fill_n(pGrid, nEntries, value);
    return pGrid;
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
    TopDownCopy grey = CopyTopDown(pHost->m_pGreyImage, 8);
    TopDownCopy color = CopyTopDown(pHost->m_pColorImage, 32);
    job.nWidth = grey.nWidth;
    job.nHeight = grey.nHeight;
    job.pGrey = grey.pBits.get();
    job.nGreyPitch = grey.nPitch;
    job.pColor = color.pBits.get();
    job.nColorPitch = color.nPitch;
    SetCellGeometry(job);
    // Without both copies, of the same size, no cell can be measured.
    if (!job.pGrey || !job.pColor || color.nWidth != job.nWidth || color.nHeight != job.nHeight) {
        job.nCols = job.nRows = 0;
    }

    pHost->m_nCols = job.nCols;
    pHost->m_nRows = job.nRows;
    const size_t nCells = static_cast<size_t>(job.nCols) * job.nRows;
    std::vector<int> matchGrid(nCells, -1);
    DWORD* pColorGrid = ReplaceGrid<DWORD>(pHost->m_pColorGrid, nCells, 0);
    const ProgressReporter report = [pHost](float fraction) {
        return ReportProgress(pHost, fraction);
    };
    RunMatchingPass(job, matchGrid.data(), pColorGrid, report);

    BYTE* pCharGrid = ReplaceGrid<BYTE>(pHost->m_pCharGrid, nCells, ' ');
    pHost->ClearOutputImage();
    pHost->CreateBlankOutputImage(job.nWidth, job.nHeight);
    pHost->InvalidateOutputPane();
    fipWinImage* pOutput = pHost->GetOutputImage();
    const BITMAPINFO* pReadInfo =
        pHost->m_pColorImage != nullptr ? pHost->m_pColorImage->getInfo() : nullptr;
    RunDrawingPass(job, matchGrid.data(), pCharGrid, pColorGrid, pOutput, pReadInfo, report);
    return 0;
}
