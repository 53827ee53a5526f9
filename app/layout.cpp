// Proportional layout: every control keeps its place relative to the client area.
#include "app/ascii_art_dlg.h"
#include "app/child_rect.h"
#include "app/layout_id_table.h"

void CAsciiArtDlg::RecordLayout() {
    CRect client;
    GetClientRect(&client);
    // Freeing the old table first lets the layout be recorded again without leaking.
    delete[] m_pLayout;
    m_pLayout = new LayoutEntry[kLayoutCount];
    for (int i = 0; i < kLayoutCount; ++i) {
        // Every entry gets its ID, even for a missing control, so index i in OnSize still means
        // LayoutIdTable[i].
        m_pLayout[i].m_nID = LayoutIdTable[i];
        CWnd* pControl = GetDlgItem(LayoutIdTable[i]);
        if (pControl == nullptr) {
            // A missing control keeps the zero ratios set by the constructor.
            continue;
        }
        m_pLayout[i].m_Ratio.FromRects(client, ChildClientRect(*this, *pControl));
    }
}

void CAsciiArtDlg::OnSize(UINT nType, int, int) {
    // The dialog's default size handling runs before the controls are moved.
    Default();
    // Until RecordLayout has run there are no ratios, and the controls stay where they are.
    if (m_pLayout == nullptr) {
        return;
    }
    CRect client;
    GetClientRect(&client);
    for (int i = 0; i < kLayoutCount; ++i) {
        CWnd* pControl = GetDlgItem(LayoutIdTable[i]);
        if (pControl == nullptr) {
            continue;
        }
        RECT rect;
        m_pLayout[i].m_Ratio.Apply(client, rect);
        pControl->SetWindowPos(nullptr, rect.left, rect.top, rect.right - rect.left,
                               rect.bottom - rect.top, SWP_NOZORDER | SWP_NOOWNERZORDER);
    }
    // Only a maximise refits both images to their panes and repaints them.
    if (nType == SIZE_MAXIMIZED) {
        m_InputPane.FitImage();
        m_InputPane.InvalidateRect(nullptr, TRUE);
        m_OutputPane.FitImage();
        m_OutputPane.InvalidateRect(nullptr, TRUE);
    }
}
