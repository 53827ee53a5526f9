// The widgets behind the layer's own windows: dialogs and plain child windows. They turn
// Qt's events into the messages the program's handlers expect.
#pragma once

#include "platform/window/window_impl.h"

#include <QWidget>

namespace window_detail {

// Shared event translation: painting, sizing, mouse input.
class HostWidget : public QWidget {
public:
    HostWidget(WindowImpl* impl, QWidget* parent, Qt::WindowFlags flags);
    WindowImpl* Impl() const { return m_impl; }
    void Forget() { m_impl = nullptr; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    WindowImpl* m_impl;
};

class DialogWidget : public HostWidget {
public:
    DialogWidget(WindowImpl* impl, QWidget* owner, Qt::WindowFlags flags);

    // Opens the system menu below the window's top-left corner.
    void ShowSystemMenu();
    // Centres the window on its screen when it is first shown, frame included.
    void CenterWhenShown() { m_centerWhenShown = true; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool m_centerWhenShown = false;
    // Enter, Escape and Tab as a dialog handles them; true when the key was used.
    bool HandleDialogKey(QKeyEvent* key);
    void SendSize();
};

// Places a top-level window in the middle of its screen's work area.
void CenterOnScreen(QWidget* window);

} // namespace window_detail
