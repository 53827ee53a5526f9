/*
 * Maps the control's client rectangle via screen into dialog client coordinates.
 */
#include "app/child_rect.h"

CRect ChildClientRect(const CWnd& dialog, const CWnd& control) {
    CRect rect;
    control.GetClientRect(&rect);
    control.ClientToScreen(&rect);
    dialog.ScreenToClient(&rect);
    return rect;
}
