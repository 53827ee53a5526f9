// The small window that shows a hover tip: a framed box with the text at the pointer.
#pragma once

#include "platform/window/wnd.h"

#include <string>

class CTipWnd : public CWnd {
public:
    CTipWnd() = default;
    ~CTipWnd() override = default;

    // Sizes the window to the text, places it at the pointer (x, y in screen coordinates)
    // or flipped away from the parent's right and bottom edges, and shows it. A null text
    // changes nothing. Always returns 0.
    int ShowAt(int x, int y, LPCTSTR lpszText);

    std::string m_strText;

protected:
    void OnPaint();

    DECLARE_MESSAGE_MAP()
};
