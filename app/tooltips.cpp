// Hover tips: a one-shot timer after the pointer's last move over the dialog shows the
// help text of the control under the pointer.
#include "app/ascii_art_dlg.h"
#include "app/child_rect.h"
#include "app/tip_logic.h"
#include "app/tip_table.h"
#include "platform/window/system.h"

void CAsciiArtDlg::TipTimerProc(HWND hWnd, UINT, UINT_PTR, DWORD) {
    auto* pDlg = static_cast<CAsciiArtDlg*>(CWnd::FromHandle(hWnd));
    pDlg->ShowTip();
    ::KillTimer(hWnd, kTipTimer);
}

void CAsciiArtDlg::ShowTip() {
    if (!m_bTooltips || !::IsWindow(m_TipWnd.m_hWnd) || m_bTipVisible) {
        return;
    }
    POINT screen;
    GetCursorPos(&screen);
    POINT client = screen;
    ScreenToClient(&client);
    LPCSTR lpszText = TipTextAt(client);
    if (lpszText == nullptr) {
        return;
    }
    m_TipWnd.ShowAt(screen.x, screen.y, lpszText);
    m_TipWnd.ShowWindow(SW_SHOW);
    m_ptTip = client;
    m_bTipVisible = 1;
}

void CAsciiArtDlg::HideTip() {
    if (::IsWindow(m_TipWnd.m_hWnd)) {
        m_TipWnd.ShowWindow(SW_HIDE);
        m_bTipVisible = 0;
    }
}

LPCSTR CAsciiArtDlg::TipTextAt(POINT point) {
    // By position alone, first match first: controls inside a group box precede it.
    for (const TipEntry& entry : TipTable) {
        CWnd* pControl = GetDlgItem(entry.nID);
        if (pControl == nullptr) {
            continue;
        }
        if (PointInRect(ChildClientRect(*this, *pControl), point)) {
            return entry.szText;
        }
    }
    return nullptr;
}

void CAsciiArtDlg::OnMouseMove(UINT, CPoint point) {
    // A move message at exactly the tip's position (a window shown or hidden under a
    // resting pointer) is no move.
    if (IsPointerMove(m_ptTip, point)) {
        KillTimer(kTipTimer);
        SetTimer(kTipTimer, kTipDelay, TipTimerProc);
        HideTip();
    }
    Default();
}

void CAsciiArtDlg::OnMouseButtonDown(UINT, CPoint) {
    HideTip();
    Default();
}

BOOL CAsciiArtDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    HideTip();
    return CDialog::OnCommand(wParam, lParam);
}

void CAsciiArtDlg::OnTooltips() {
    UpdateData(TRUE);
    if (!m_bTooltips) {
        HideTip();
    }
}

void CAsciiArtDlg::OnDestroy() {
    CDialog::OnDestroy();
    KillTimer(kTipTimer);
    m_TipWnd.DestroyWindow();
}
