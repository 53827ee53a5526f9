// What Convert reads from the dialog for the worker, on the user-interface thread before
// the worker starts: the mode buttons, the character tree and the threshold box.
#include "app/ascii_art_dlg.h"
#include "res/resource.h"

#include <cstdlib>

namespace {

// Any non-zero state counts as set.
bool IsButtonSet(const CWnd& dlg, int nID) {
    const CWnd* pButton = dlg.GetDlgItem(nID);
    return pButton != nullptr && pButton->SendMessage(BM_GETCHECK) != 0;
}

} // namespace

// The buttons are asked in their order and the first one set wins; none set means
// black and white.
ArtMode CAsciiArtDlg::ReadArtMode() {
    if (IsButtonSet(*this, IDC_MODE_BLACK_WHITE)) {
        return ArtMode::BlackAndWhite;
    }
    if (IsButtonSet(*this, IDC_MODE_SPARSE_COLOR)) {
        return ArtMode::SparseColor;
    }
    if (IsButtonSet(*this, IDC_MODE_DENSE_COLOR)) {
        return ArtMode::DenseColor;
    }
    return ArtMode::BlackAndWhite;
}

// Each top-level item's data is its character code, its check box the user's choice.
CharSelection CAsciiArtDlg::ReadCharSelection() {
    CharSelection selection{};
    for (HTREEITEM hItem = m_CharTree.GetNextItem(nullptr, TVGN_ROOT); hItem != nullptr;
         hItem = m_CharTree.GetNextItem(hItem, TVGN_NEXT)) {
        const BYTE code = static_cast<BYTE>(m_CharTree.GetItemData(hItem));
        selection[code] = m_CharTree.GetCheck(hItem) ? 1 : 0;
    }
    return selection;
}

// The box shows what the threshold slider set; text that does not begin with a number
// reads as 0.
double CAsciiArtDlg::ReadThreshold() {
    char szText[256] = {};
    if (CWnd* pBox = GetDlgItem(IDC_THRESHOLD_BOX)) {
        pBox->GetWindowText(szText, sizeof(szText));
    }
    szText[sizeof(szText) - 1] = '\0';
    return std::strtod(szText, nullptr);
}

ConversionJob CAsciiArtDlg::ReadConversionJob() {
    ConversionJob job = MakeConversionJob(m_pGreyImage, m_pColorImage, m_pGlyphSet);
    job.selection = ReadCharSelection();
    job.threshold = ReadThreshold();
    job.artMode = m_nArtMode;
    return job;
}
