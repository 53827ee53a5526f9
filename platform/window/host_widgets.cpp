// Event translation for the layer's own windows.
#include "platform/window/host_widgets.h"

#include "platform/window/control_factory.h"
#include "platform/window/frame_title.h"
#include "platform/window/system_menu.h"
#include "platform/window/ui_thread.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QWindow>

namespace window_detail {

namespace {

// The flags come from every button held at the time of the event, not just the button that
// changed, so a release no longer reports the button that was let go.
WPARAM MouseFlags(const QMouseEvent* event) {
    WPARAM flags = 0;
    const Qt::MouseButtons buttons = event->buttons();
    flags |= (buttons & Qt::LeftButton) ? MK_LBUTTON : 0;
    flags |= (buttons & Qt::RightButton) ? MK_RBUTTON : 0;
    flags |= (buttons & Qt::MiddleButton) ? MK_MBUTTON : 0;
    flags |= (event->modifiers() & Qt::ShiftModifier) ? MK_SHIFT : 0;
    flags |= (event->modifiers() & Qt::ControlModifier) ? MK_CONTROL : 0;
    return flags;
}

LPARAM MousePosition(const QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // The widget-local position is truncated to whole pixels, and each coordinate keeps its low 16
    // bits: x goes in the low word and y in the high word.
    return MAKELPARAM(static_cast<WORD>(pos.x()), static_cast<WORD>(pos.y()));
}

// Only the left and right buttons map to messages; every other button gives WM_NULL, which the
// callers drop.
UINT PressMessage(Qt::MouseButton button, bool down) {
    if (button == Qt::LeftButton) {
        return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    }
    if (button == Qt::RightButton) {
        return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    }
    return WM_NULL;
}

// This handle goes in the lParam of a synthesized WM_COMMAND; it is null when the dialog has no
// child with that id.
HWND FirstChildWithId(WindowImpl* dialog, int id) {
    WindowImpl* child = FindChild(dialog, id);
    return child == nullptr ? nullptr : ToHandle(child);
}

} // namespace

HostWidget::HostWidget(WindowImpl* impl, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_impl(impl) {
    // Tracking makes moves with no button held produce WM_MOUSEMOVE too.
    setMouseTracking(true);
}

bool HostWidget::event(QEvent* event) {
    // The base class runs first. WinIdChange means a new native window exists and the platform has
    // just written its own title into it, so an empty caption must be written again.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WinIdChange) {
        KeepEmptyFrameTitle(this);
    }
    return handled;
}

void HostWidget::paintEvent(QPaintEvent*) {
    if (m_impl == nullptr) {
        return;
    }
    // The handler may forget this widget while WM_PAINT runs, which clears m_impl. The pointer is
    // copied for the call and m_impl is checked again before the flag is reset.
    m_impl->painting = true;
    WindowImpl* impl = m_impl;
    SendToWindow(impl, WM_PAINT, 0, 0);
    if (m_impl != nullptr) {
        m_impl->painting = false;
    }
}

void HostWidget::mouseMoveEvent(QMouseEvent* event) {
    // The event is accepted so it does not propagate on to the parent widget.
    event->accept();
    if (m_impl != nullptr) {
        SendToWindow(m_impl, WM_MOUSEMOVE, MouseFlags(event), MousePosition(event));
    }
}

void HostWidget::mousePressEvent(QMouseEvent* event) {
    event->accept();
    const UINT message = PressMessage(event->button(), true);
    if (m_impl != nullptr && message != WM_NULL) {
        SendToWindow(m_impl, message, MouseFlags(event), MousePosition(event));
    }
}

void HostWidget::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    const UINT message = PressMessage(event->button(), false);
    if (m_impl != nullptr && message != WM_NULL) {
        SendToWindow(m_impl, message, MouseFlags(event), MousePosition(event));
    }
}

DialogWidget::DialogWidget(WindowImpl* impl, QWidget* owner, Qt::WindowFlags flags)
    : HostWidget(impl, owner, flags) {
    // Alt+Space opens the system menu only for windows styled with WS_SYSMENU, and only while this
    // window is active.
    if ((impl->style & WS_SYSMENU) != 0) {
        auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] { ShowSystemMenu(); });
    }
    // Filtering its own events lets the dialog examine key presses delivered to it before its
    // normal key handling sees them.
    installEventFilter(this);
}

void DialogWidget::ShowSystemMenu() {
    if (m_impl == nullptr || !m_impl->systemMenu) {
        return;
    }
    // The menu is brought up to date against the window's current state and rebuilt on every
    // opening; each item's command id travels as the action's data.
    UpdateSystemMenu(*m_impl->systemMenu, *this);
    QMenu menu(this);
    for (const CMenu::Item& item : m_impl->systemMenu->Items()) {
        if (item.separator) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromUtf8(item.text));
        action->setData(item.id);
        action->setEnabled(item.enabled);
    }
    const QAction* chosen = menu.exec(mapToGlobal(QPoint(0, 0)));
    // The menu runs its own event loop, and the window may be forgotten meanwhile, so m_impl is
    // checked again before the chosen id is sent as WM_SYSCOMMAND.
    if (chosen != nullptr && m_impl != nullptr) {
        SendToWindow(m_impl, WM_SYSCOMMAND, chosen->data().toUInt(), 0);
    }
}

bool DialogWidget::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && m_impl != nullptr) {
        // Returning true stops the key here; any other key continues through normal handling.
        if (HandleDialogKey(static_cast<QKeyEvent*>(event))) {
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool DialogWidget::HandleDialogKey(QKeyEvent* key) {
    const int code = key->key();
    const bool enter = code == Qt::Key_Return || code == Qt::Key_Enter;
    const bool tab = code == Qt::Key_Tab || code == Qt::Key_Backtab;
    if (!enter && !tab && code != Qt::Key_Escape) {
        return false;
    }
    // Outside a dialog loop Enter, Escape and Tab are swallowed without effect.
    if (!DialogKeysActive()) {
        return true; // the program's own loop: dialog keys do nothing
    }
    if (tab) {
        return false; // the focus chain follows the template order
    }
    if (code == Qt::Key_Escape) {
        // Escape acts like a click on IDCANCEL; the lParam holds that button's handle, or null
        // when the dialog has none.
        SendToWindow(m_impl, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(FirstChildWithId(m_impl, IDCANCEL)));
        return true;
    }
    // A focused push button takes Enter as its own click. An edit with ES_WANTRETURN keeps Enter
    // so it can insert a line break.
    WindowImpl* focused = WindowOfWidget(focusWidget());
    if (focused != nullptr && focused != m_impl) {
        if (focused->kind == WindowKind::PushButton) {
            static_cast<QPushButton*>(focused->widget.data())->click();
            return true;
        }
        if (focused->kind == WindowKind::Edit && (focused->style & ES_WANTRETURN) != 0) {
            return false;
        }
    }
    // Otherwise Enter goes to the default button. The loop does not stop at a match, so the last
    // default push button wins, and IDOK is used when there is none.
    int id = IDOK;
    for (const auto& child : m_impl->children) {
        const auto* button = dynamic_cast<QPushButton*>(child->widget.data());
        if (child->kind == WindowKind::PushButton && button != nullptr && button->isDefault()) {
            id = child->id;
        }
    }
    SendToWindow(m_impl, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                 reinterpret_cast<LPARAM>(FirstChildWithId(m_impl, id)));
    return true;
}

void DialogWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Every resize reports WM_SIZE, as does a change of window state (see changeEvent).
    SendSize();
}

void DialogWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        SendSize();
    }
}

void DialogWidget::closeEvent(QCloseEvent* event) {
    if (m_impl == nullptr) {
        event->accept();
        return;
    }
    // The close box asks; the program decides (a dialog ends with IDCANCEL).
    event->ignore();
    SendToWindow(m_impl, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void DialogWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The flag is cleared once used, so only the first show after CenterWhenShown moves the window
    // and later shows keep wherever the user put it.
    if (m_centerWhenShown) {
        m_centerWhenShown = false;
        CenterOnScreen(this);
    }
}

void DialogWidget::SendSize() {
    if (m_impl == nullptr) {
        return;
    }
    UINT type = SIZE_RESTORED;
    if (isMinimized()) {
        type = SIZE_MINIMIZED;
    } else if (isMaximized()) {
        type = SIZE_MAXIMIZED;
    }
    // The client rectangle's right and bottom go in the low and high words, each cut to 16 bits.
    const RECT client = ClientRectOf(m_impl);
    SendToWindow(m_impl, WM_SIZE, type,
                 MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
}

void CenterOnScreen(QWidget* window) {
    // When the window has no screen yet, the primary screen is used; with no screen at all the
    // window is left where it is.
    const QScreen* screen =
        window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect work = screen->availableGeometry();
    const QSize size = window->frameGeometry().size();
    // The frame size is used so that the visible window is centred. Example: a work area at (0, 0)
    // of 1920×1040 and a 400×300 frame give move(760, 370).
    window->move(work.left() + (work.width() - size.width()) / 2,
                 work.top() + (work.height() - size.height()) / 2);
}

} // namespace window_detail
