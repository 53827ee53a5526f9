/*
 * A progress dialog in which both the Cancel button and the dialog's own cancel only set a flag.
 */
#include "app/progress_dlg.h"

#include "res/resource.h"

CProgressDlg::CProgressDlg(CWnd* pParent) : CDialog(IDD_PROGRESS, pParent) {}

CProgressDlg::~CProgressDlg() = default;

void CProgressDlg::SetBarPos(int nPos) {
    // The first call always sends, since m_nBarPos starts at -1.
    if (nPos == m_nBarPos) {
        return;
    }
    if (CWnd* pBar = GetDlgItem(IDC_PROGRESS_BAR)) {
        pBar->SendMessage(PBM_SETPOS, static_cast<WPARAM>(nPos), 0);
        // Recorded only once sent, so a missing bar is tried again on the next call.
        m_nBarPos = nPos;
    }
}

void CProgressDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
}

void CProgressDlg::OnCancel() {
    // Relaxed order is enough: the worker reads only this flag, and nothing else is published with
    // it.
    m_bCancel.store(TRUE, std::memory_order_relaxed);
}

void CProgressDlg::OnCancelButton() {
    OnCancel();
}

// clang-format off
BEGIN_MESSAGE_MAP(CProgressDlg, CDialog)
    ON_BN_CLICKED(IDC_PROGRESS_CANCEL, &CProgressDlg::OnCancelButton)
END_MESSAGE_MAP()
// clang-format on
