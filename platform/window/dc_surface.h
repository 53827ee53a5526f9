// What a window device context draws on: an image of the client area that a paint
// context shows on the window when it goes away.
#pragma once

#include "platform/win_types.h"
#include "platform/window/window_impl.h"

#include <QColor>
#include <QFont>
#include <QImage>

struct WindowSurface {
    QImage image;
    QFont font;
    QPoint clientOrigin; // where the client area starts in the widget
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    window_detail::WindowImpl* window = nullptr;
};

namespace window_detail {

// The surface of a live window device context, or null.
WindowSurface* ToSurface(HDC hDC);
void EraseSurface(HDC hDC, const QColor& color);

} // namespace window_detail
