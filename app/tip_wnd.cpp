/*
 * Sizes, places and paints the hover tip window, keeping the text that painting draws.
 */
#include "app/tip_wnd.h"

#include "app/tip_logic.h"
#include "platform/window/dc.h"

BEGIN_MESSAGE_MAP(CTipWnd, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

int CTipWnd::ShowAt(int x, int y, LPCTSTR lpszText) {
    if (lpszText == nullptr) {
        return 0;
    }
    // An empty rectangle at the pointer; DT_CALCRECT grows its right and bottom edges to fit the
    // text, which gives the width and height passed on.
    CRect rect(x, y, 0, 0);
    {
        // The default font of the window, as painting uses it.
        CClientDC dc(this);
        dc.DrawText(lpszText, -1, &rect, DT_CALCRECT);
    }
    m_strText = lpszText;

    CRect parent;
    GetParent()->GetClientRect(&parent);
    GetParent()->ClientToScreen(&parent);
    CRect tip = PlaceTipRect(x, y, rect.right - x, rect.bottom - y, parent);
    // The rectangle is placed in screen coordinates, then moved into the parent's client
    // coordinates for SetWindowPos.
    GetParent()->ScreenToClient(&tip);
    SetWindowPos(&wndTopMost, tip.left, tip.top, tip.Width(), tip.Height(),
                 SWP_SHOWWINDOW | SWP_NOZORDER);
    return 0;
}

void CTipWnd::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.Rectangle(&client);
    // The text starts two pixels in, inside the margin that PlaceTipRect adds.
    CRect text(2, 2, client.right, client.bottom);
    dc.DrawText(m_strText.c_str(), static_cast<int>(m_strText.size()), &text, DT_LEFT | DT_TOP);
}
