// What the conversion worker reads from and writes to the dialog. The layer runs each
// call on the user-interface thread and blocks the worker until it is done.
#include "app/ascii_art_dlg.h"
#include "res/resource.h"

HTREEITEM CAsciiArtDlg::GetNextCharItem(HTREEITEM hItem, UINT nCode) {
    return m_CharTree.GetNextItem(hItem, nCode);
}

DWORD_PTR CAsciiArtDlg::GetCharItemData(HTREEITEM hItem) {
    return m_CharTree.GetItemData(hItem);
}

BOOL CAsciiArtDlg::GetCharItemCheck(HTREEITEM hItem) {
    return m_CharTree.GetCheck(hItem);
}

int CAsciiArtDlg::GetThresholdText(LPSTR lpszBuffer, int nMaxCount) {
    CWnd* pBox = GetDlgItem(IDC_THRESHOLD_BOX);
    if (pBox == nullptr) {
        if (nMaxCount > 0) {
            lpszBuffer[0] = '\0';
        }
        return 0;
    }
    return pBox->GetWindowText(lpszBuffer, nMaxCount);
}

int CAsciiArtDlg::ShowWorkerMessage(LPCSTR lpszText) {
    return MessageBox(lpszText);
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
