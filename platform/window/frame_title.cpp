#include "platform/window/frame_title.h"

#include <QGuiApplication>
#include <QString>
#include <QWidget>

#if QT_CONFIG(xcb)
#include <qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace window_detail {

namespace {

#if QT_CONFIG(xcb)
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// Qt writes the application's name into _NET_WM_NAME when the title is empty, and window
// managers show that name first; both names are written empty again after it.
void ClearNativeTitle(QWidget* window) {
    // Other platforms may offer the X11 interface too (offscreen does, without a
    // connection), but only xcb's windows are X windows.
    using QNativeInterface::QX11Application;
    auto* x11 = qGuiApp == nullptr ? nullptr : qGuiApp->nativeInterface<QX11Application>();
    if (x11 == nullptr || QGuiApplication::platformName() != QLatin1String("xcb") ||
        x11->connection() == nullptr || !window->testAttribute(Qt::WA_WState_Created)) {
        return;
    }
    xcb_connection_t* connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t netWmName = Atom(connection, "_NET_WM_NAME");
    const xcb_atom_t utf8String = Atom(connection, "UTF8_STRING");
    if (netWmName != XCB_ATOM_NONE && utf8String != XCB_ATOM_NONE) {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, netWmName, utf8String, 8, 0,
                            nullptr);
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        0, nullptr);
    xcb_flush(connection);
}
#else
void ClearNativeTitle(QWidget*) {}
#endif

} // namespace

void SetFrameTitle(QWidget* window, const QString& title) {
    window->setWindowTitle(title);
    if (title.isEmpty()) {
        ClearNativeTitle(window);
    }
}

void KeepEmptyFrameTitle(QWidget* window) {
    if (window->isWindow() && window->windowTitle().isEmpty()) {
        ClearNativeTitle(window);
    }
}

} // namespace window_detail
