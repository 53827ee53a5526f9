// The main dialog's frame and option controls: system menu, minimised painting, the two
// sliders with their value boxes, Help and Link Views.
#include "app/dialog_chrome.h"

#include "app/about_dlg.h"
#include "app/ascii_art_dlg.h"
#include "app/slider_step.h"
#include "app/text_size_table.h"
#include "platform/window/dc.h"
#include "platform/window/menu.h"
#include "platform/window/system.h"
#include "res/resource.h"

#include <algorithm>
#include <cstdio>

// The separator sets the item apart from the system's own entries.
void AppendAboutItem(CMenu* pSysMenu, LPCSTR lpszAbout) {
    if (pSysMenu == nullptr || lpszAbout == nullptr || *lpszAbout == '\0') {
        return;
    }
    pSysMenu->AppendMenu(MF_SEPARATOR);
    pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, lpszAbout);
}

// Every other command, the system's own included, goes to the base handler.
void CAsciiArtDlg::OnSysCommand(UINT nID, LPARAM lParam) {
    // The low four bits are the system's own.
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        ShowAboutBox();
    } else {
        CDialog::OnSysCommand(nID, lParam);
    }
}

// Only a minimised dialog is painted here: the background is erased and the icon drawn centred in
// the client area.
void CAsciiArtDlg::OnPaint() {
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    const int cxIcon = GetSystemMetrics(SM_CXICON);
    const int cyIcon = GetSystemMetrics(SM_CYICON);
    CRect rect;
    GetClientRect(&rect);
    // Centred with rounding up: a 33-pixel client and a 32-pixel icon give (33 - 32 + 1) / 2 = 1.
    const int x = (rect.Width() - cxIcon + 1) / 2;
    const int y = (rect.Height() - cyIcon + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
}

// The same icon shows while the minimised window is dragged.
HCURSOR CAsciiArtDlg::OnQueryDragIcon() {
    return m_hIcon;
}

void CAsciiArtDlg::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    // No scroll bar, or no move from ScrollTarget, leaves both sliders and boxes untouched.
    const std::optional<int> target = pScrollBar != nullptr
                                          ? ScrollTarget(nSBCode, nPos, pScrollBar->GetScrollPos())
                                          : std::nullopt;
    if (target) {
        const int nID = pScrollBar->GetDlgCtrlID();
        char text[32];
        if (nID == IDC_TEXT_SIZE_BAR) {
            // Clamped so the position always indexes TextSizeTable; only the top end is checked
            // here.
            const int position = std::min(*target, kTextSizeCount - 1);
            pScrollBar->SetScrollPos(position, TRUE);
            if (CWnd* pBox = GetDlgItem(IDC_TEXT_SIZE_BOX)) {
                std::snprintf(text, sizeof text, "%d", TextSizeTable[position]);
                pBox->SetWindowText(text);
            }
        }
        if (nID == IDC_THRESHOLD_BAR) {
            // Same top as the slider's range, kThresholdMax.
            const int position = std::min(*target, 100);
            pScrollBar->SetScrollPos(position, TRUE);
            if (CWnd* pBox = GetDlgItem(IDC_THRESHOLD_BOX)) {
                FormatThreshold(position, text, sizeof text);
                pBox->SetWindowText(text);
            }
        }
    }
    // The base handler runs for every scroll, moved or not.
    CDialog::OnHScroll(nSBCode, nPos, pScrollBar);
}

void CAsciiArtDlg::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    CDialog::OnVScroll(nSBCode, nPos, pScrollBar);
}

// Help shows the About box, as the system-menu item does.
void CAsciiArtDlg::OnHelp() {
    ShowAboutBox();
}

void CAsciiArtDlg::OnLinkViews() {
    // Reads the check box into m_bLinkViews; the panes are then linked or unlinked both ways, so
    // neither follows the other alone.
    UpdateData(TRUE);
    if (m_bLinkViews) {
        m_InputPane.LinkView(m_OutputPane.GetViewId());
        m_OutputPane.LinkView(m_InputPane.GetViewId());
    } else {
        m_InputPane.UnlinkView(m_OutputPane.GetViewId());
        m_OutputPane.UnlinkView(m_InputPane.GetViewId());
    }
}
