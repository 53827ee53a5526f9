// The title in the frame of a top-level window. Qt's X11 and Wayland platforms put the
// application's name in place of an empty title (QPlatformWindow::formatWindowTitle). On
// X11 the layer writes a window's empty names itself after Qt has written its own, so a
// window whose caption is empty shows none; Qt 6.4 offers no way to a Wayland surface's
// title.
#pragma once

class QString;
class QWidget;

namespace window_detail {

// Sets the title of a top-level window, an empty one included.
void SetFrameTitle(QWidget* window, const QString& title);

// To be called when the window's native window has been made: the platform has just
// written its own title into it.
void KeepEmptyFrameTitle(QWidget* window);

} // namespace window_detail
