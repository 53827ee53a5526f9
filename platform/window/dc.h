// Device contexts of windows: CPaintDC inside WM_PAINT, CClientDC anywhere. Both start
// with the window system's defaults: black one-pixel pen, white brush, the dialog font,
// black text on an opaque white background. Their drawing goes through the members below.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/win_types.h"
#include "platform/window/geometry.h"

#include <memory>

class CWnd;
struct WindowSurface;

class CDC {
public:
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC();

    HDC m_hDC = nullptr;
    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }

    // Lines break at '\n' only. DT_CALCRECT measures: right and bottom receive the extent
    // of the widest line and of all lines. Returns the height of the text.
    int DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat);
    // Frame with the pen, inside filled with the brush; right and bottom exclusive.
    BOOL Rectangle(int x1, int y1, int x2, int y2);
    BOOL Rectangle(LPCRECT lpRect);
    BOOL DrawIcon(int x, int y, HICON hIcon);
    void FillSolidRect(LPCRECT lpRect, COLORREF color);
    COLORREF SetTextColor(COLORREF color);
    COLORREF SetBkColor(COLORREF color);

protected:
    explicit CDC(CWnd* pWnd);
    std::unique_ptr<WindowSurface> m_surface;
};

// Paints a window while it handles WM_PAINT; what it draws shows when it goes away.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;
};

// A window's client area for measuring and drawing outside WM_PAINT.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;
};

BOOL DrawIcon(HDC hDC, int x, int y, HICON hIcon);
