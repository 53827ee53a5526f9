// What the conversion worker asks of the dialog while it runs. The layer runs each call on
// the user-interface thread and blocks the worker until it is done.
#include "app/ascii_art_dlg.h"
#include "app/progress_dlg.h"

int CAsciiArtDlg::ShowWorkerMessage(LPCSTR lpszText) {
    return MessageBox(lpszText);
}

void CAsciiArtDlg::SetProgressPos(int nPos) {
    if (m_pProgressDlg != nullptr) {
        m_pProgressDlg->SetBarPos(nPos);
    }
}

BOOL CAsciiArtDlg::IsCancelRequested() {
    return m_pProgressDlg != nullptr && m_pProgressDlg->m_bCancel.load(std::memory_order_relaxed);
}

void CAsciiArtDlg::ClearOutputImage() {
    m_OutputPane.ClearImage();
}

void CAsciiArtDlg::CreateBlankOutputImage(int nWidth, int nHeight) {
    m_OutputPane.CreateBlankImage(nWidth, nHeight, -1);
}

void CAsciiArtDlg::InvalidateOutputPane() {
    m_OutputPane.InvalidateRect(nullptr, TRUE);
}

fipWinImage* CAsciiArtDlg::GetOutputImage() {
    return m_OutputPane.GetImage();
}
