// Window device contexts: drawing with the window system's defaults on an image of the
// client area.
#include "platform/window/dc.h"

#include "platform/window/dc_surface.h"
#include "platform/window/icons.h"
#include "platform/window/system.h"
#include "platform/window/wnd.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace window_detail {

namespace {

// Registry of the surfaces owned by live CDC objects. The CDC constructor adds each surface and
// the destructor removes it, so ToSurface can turn an HDC back into a surface only while its
// context exists.
std::unordered_set<WindowSurface*>& LiveSurfaces() {
    static std::unordered_set<WindowSurface*> live; // user-interface thread only
    return live;
}

// Uses only the red, green and blue bytes of the COLORREF, so the resulting QColor is always fully
// opaque.
QColor ToColor(COLORREF color) {
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

// Splits at each '\n' and drops one trailing '\r' per line, so "\r\n" endings also work. For
// example, "a\r\nb\n" gives "a", "b" and "" because a final newline leaves an empty last line that
// still counts toward the height. Empty text gives one empty line.
std::vector<QString> SplitLines(std::string_view text) {
    std::vector<QString> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? end : end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
        if (end == std::string_view::npos) {
            return lines;
        }
        start = end + 1;
    }
}

} // namespace

WindowSurface* ToSurface(HDC hDC) {
    // The cast value is returned only after the registry confirms it. Any HDC not made by a live
    // CDC maps to null and is never dereferenced.
    auto* surface = reinterpret_cast<WindowSurface*>(hDC);
    return LiveSurfaces().count(surface) != 0 ? surface : nullptr;
}

// Fills the whole image with one colour. An HDC that is not a live window context is ignored.
void EraseSurface(HDC hDC, const QColor& color) {
    if (WindowSurface* surface = ToSurface(hDC)) {
        surface->image.fill(color);
    }
}

} // namespace window_detail

using namespace window_detail;

// The image is at least 1 x 1 even when the client area is empty, for example when the window is
// minimized. Without a window and widget, the context keeps a white 1 x 1 image with the default
// font, and window stays null, so a CPaintDC built this way never paints.
CDC::CDC(CWnd* pWnd) : m_surface(std::make_unique<WindowSurface>()) {
    WindowImpl* impl = ImplOf(pWnd);
    QSize size(1, 1);
    QColor background = Qt::white;
    if (impl != nullptr && impl->widget != nullptr) {
        const RECT client = ClientRectOf(impl);
        size = QSize(std::max<LONG>(1, client.right - client.left),
                     std::max<LONG>(1, client.bottom - client.top));
        m_surface->clientOrigin = QPoint(client.left, client.top);
        m_surface->font = impl->widget->font();
        background = impl->widget->palette().window().color();
        m_surface->window = impl;
    }
    m_surface->image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    m_surface->image.fill(background);
    // The surface is registered before m_hDC is handed out, so functions that take the HDC, such
    // as DrawIcon, can resolve it right away.
    LiveSurfaces().insert(m_surface.get());
    m_hDC = reinterpret_cast<HDC>(m_surface.get());
}

CDC::~CDC() {
    // A derived destructor such as ~CPaintDC runs before this one, so it still sees the registered
    // surface. Removing the surface here comes before unique_ptr frees it.
    LiveSurfaces().erase(m_surface.get());
}

// A negative nCount means the string ends at its terminator. The returned height is the line
// height times the line count: two lines at 13 pixels return 26.
int CDC::DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) {
    if (lpszString == nullptr || lpRect == nullptr) {
        return 0;
    }
    const std::string_view text(lpszString,
                                nCount < 0 ? std::strlen(lpszString) : static_cast<size_t>(nCount));
    const std::vector<QString> lines =
        (nFormat & DT_SINGLELINE) != 0
            ? std::vector<QString>{QString::fromUtf8(text.data(),
                                                     static_cast<qsizetype>(text.size()))
                                       .remove(QLatin1Char('\n'))
                                       .remove(QLatin1Char('\r'))}
            : SplitLines(text);
    const QFontMetrics metrics(m_surface->font);
    const int lineHeight = metrics.height();
    const int height = lineHeight * static_cast<int>(lines.size());
    // DT_CALCRECT only measures. Left and top stay as given, and nothing is painted.
    if ((nFormat & DT_CALCRECT) != 0) {
        int width = 0;
        for (const QString& line : lines) {
            width = std::max(width, metrics.horizontalAdvance(line));
        }
        lpRect->right = lpRect->left + width;
        lpRect->bottom = lpRect->top + height;
        return height;
    }
    QPainter painter(&m_surface->image);
    painter.setFont(m_surface->font);
    const QRect box(lpRect->left, lpRect->top, lpRect->right - lpRect->left,
                    lpRect->bottom - lpRect->top);
    if ((nFormat & DT_NOCLIP) == 0) {
        painter.setClipRect(box);
    }
    int top = box.top();
    // Vertical placement applies only to single-line text. For a box with top 10, height 30 and
    // line height 13, DT_VCENTER starts at 10 + 8 = 18. QRect::bottom() is one less than the
    // exclusive edge, hence the +1; DT_BOTTOM then starts at 40 - 13 = 27.
    if ((nFormat & DT_SINGLELINE) != 0 && (nFormat & DT_VCENTER) != 0) {
        top += (box.height() - lineHeight) / 2;
    } else if ((nFormat & DT_SINGLELINE) != 0 && (nFormat & DT_BOTTOM) != 0) {
        top = box.bottom() + 1 - lineHeight;
    }
    for (const QString& line : lines) {
        const int width = metrics.horizontalAdvance(line);
        int left = box.left();
        // Each line is placed on its own. DT_CENTER takes precedence over DT_RIGHT, and DT_RIGHT
        // uses the exclusive right edge in the same way as DT_BOTTOM.
        if ((nFormat & DT_CENTER) != 0) {
            left += (box.width() - width) / 2;
        } else if ((nFormat & DT_RIGHT) != 0) {
            left = box.right() + 1 - width;
        }
        // The background is opaque. Only the line's own extent is filled with bkColor, not the
        // whole box, and then the text is drawn at its baseline.
        painter.fillRect(QRect(left, top, width, lineHeight), ToColor(m_surface->bkColor));
        painter.setPen(ToColor(m_surface->textColor));
        painter.drawText(QPoint(left, top + metrics.ascent()), line);
        top += lineHeight;
    }
    return height;
}

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2) {
    // An empty or inverted rectangle draws nothing but still reports success.
    if (x2 <= x1 || y2 <= y1) {
        return TRUE;
    }
    QPainter painter(&m_surface->image);
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::white);
    // With a one-pixel cosmetic pen, QPainter's outline covers one pixel more than the QRect's
    // width and height. For (0,0,10,10), QRect(0,0,9,9) outlines pixels 0 to 9, which leaves 10
    // exclusive.
    painter.drawRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
    return TRUE;
}

BOOL CDC::Rectangle(LPCRECT lpRect) {
    return lpRect == nullptr ? FALSE
                             : Rectangle(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

BOOL CDC::DrawIcon(int x, int y, HICON hIcon) {
    // Goes through the free function with this context's own handle, so its checks for the surface
    // and the icon apply here too.
    return ::DrawIcon(m_hDC, x, y, hIcon);
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF color) {
    if (lpRect != nullptr) {
        QPainter painter(&m_surface->image);
        // QRect built from two corners includes both of them, hence the -1. {0,0,4,4} fills pixels
        // 0 to 3.
        painter.fillRect(
            QRect(QPoint(lpRect->left, lpRect->top), QPoint(lpRect->right - 1, lpRect->bottom - 1)),
            ToColor(color));
    }
}

COLORREF CDC::SetTextColor(COLORREF color) {
    // Returns the colour that was in effect before. The new colour affects only later DrawText
    // calls.
    return std::exchange(m_surface->textColor, color);
}

COLORREF CDC::SetBkColor(COLORREF color) {
    return std::exchange(m_surface->bkColor, color);
}

CPaintDC::CPaintDC(CWnd* pWnd) : CDC(pWnd) {}

CPaintDC::~CPaintDC() {
    // The image reaches the widget only if the round trip through ToHandle and ToImpl gives back
    // the same record and the window is inside its paint event. The image is placed at the client
    // area's offset within the widget.
    WindowImpl* impl = m_surface->window;
    // Only inside the window's paint event can the picture reach the screen.
    if (impl != nullptr && ToImpl(ToHandle(impl)) == impl && impl->painting &&
        impl->widget != nullptr) {
        QPainter painter(impl->widget);
        painter.drawImage(m_surface->clientOrigin, m_surface->image);
    }
}

CClientDC::CClientDC(CWnd* pWnd) : CDC(pWnd) {}

// Nothing is copied to the window, so a client context's drawing stays in its own image.
CClientDC::~CClientDC() = default;

BOOL DrawIcon(HDC hDC, int x, int y, HICON hIcon) {
    WindowSurface* surface = ToSurface(hDC);
    if (surface == nullptr) {
        return FALSE;
    }
    // Fails when the HDC is not a live window context or when the icon yields no picture at the
    // system icon size. Otherwise the picture is drawn with its top-left corner at (x, y).
    const QImage picture = IconImageOfSize(hIcon, GetSystemMetrics(SM_CXICON));
    if (picture.isNull()) {
        return FALSE;
    }
    QPainter painter(&surface->image);
    painter.drawImage(QPoint(x, y), picture);
    return TRUE;
}
