// Default handling of messages by window kind: what a window does with a message that
// the program's handlers leave to the system.
#include "platform/window/control_widgets.h"
#include "platform/window/dc_surface.h"
#include "platform/window/frame_title.h"
#include "platform/window/icons.h"
#include "platform/window/window_impl.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTreeWidget>
#include <QWindow>

#include <algorithm>
#include <cstring>

namespace window_detail {

QString WithoutMnemonics(const char* caption);
void CloseWindow(WindowImpl* impl);

namespace {

// The first widget type that matches decides how the text is shown. Multi-line edits convert
// "\r\n" to "\n", labels drop mnemonic markers, and top-level windows show the text as their frame
// title. Any other widget only keeps impl->text. settingText is true only while the widget
// receives the text.
void ShowText(WindowImpl* impl) {
    QWidget* widget = impl->widget;
    const QString text = QString::fromStdString(impl->text);
    impl->settingText = true;
    if (auto* multi = dynamic_cast<QPlainTextEdit*>(widget)) {
        multi->setPlainText(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    } else if (auto* line = dynamic_cast<QLineEdit*>(widget)) {
        line->setText(text);
    } else if (auto* wrapping = dynamic_cast<WrappingButton*>(widget)) {
        wrapping->SetCaption(text);
    } else if (auto* button = dynamic_cast<QAbstractButton*>(widget)) {
        button->setText(text);
    } else if (auto* group = dynamic_cast<QGroupBox*>(widget)) {
        group->setTitle(text);
    } else if (auto* label = dynamic_cast<QLabel*>(widget)) {
        label->setText(WithoutMnemonics(impl->text.c_str()));
    } else if (widget->isWindow()) {
        SetFrameTitle(widget, text);
    }
    impl->settingText = false;
}

LRESULT CopyText(const WindowImpl* impl, WPARAM maxCount, LPARAM buffer) {
    auto* out = reinterpret_cast<char*>(buffer);
    if (out == nullptr || maxCount == 0) {
        return 0;
    }
    // Copies at most maxCount - 1 bytes and always adds a terminator. The return value excludes
    // the terminator: "Hello" with maxCount 4 writes "Hel" and returns 3. A null buffer or a zero
    // size writes nothing and returns 0.
    const size_t count = std::min<size_t>(impl->text.size(), maxCount - 1);
    std::memcpy(out, impl->text.data(), count);
    out[count] = '\0';
    return static_cast<LRESULT>(count);
}

// Moves only among top-level items. TVGN_NEXT and TVGN_PREVIOUS return null for child items, for
// items of another tree and for the step before the first item (index -1). TVGN_FIRSTVISIBLE takes
// the item at the viewport's top-left pixel.
HTREEITEM NextTreeItem(WindowImpl* impl, UINT code, HTREEITEM hItem) {
    auto* control = dynamic_cast<TreeControl*>(impl->widget.data());
    if (control == nullptr) {
        return nullptr;
    }
    QTreeWidget* tree = control->Tree();
    QTreeWidgetItem* item = ToItem(hItem);
    switch (code) {
    case TVGN_ROOT:
        return ToHandle(tree->topLevelItem(0));
    case TVGN_NEXT:
    case TVGN_PREVIOUS: {
        if (item == nullptr || item->treeWidget() != tree || item->parent() != nullptr) {
            return nullptr;
        }
        const int index = tree->indexOfTopLevelItem(item) + (code == TVGN_NEXT ? 1 : -1);
        return index < 0 ? nullptr : ToHandle(tree->topLevelItem(index));
    }
    case TVGN_FIRSTVISIBLE:
        return ToHandle(tree->itemAt(0, 0));
    default:
        return nullptr;
    }
}

LRESULT SetIcon(WindowImpl* impl, WPARAM kind, HICON icon) {
    // ICON_BIG selects the big slot and any other kind selects the small one. The window icon is
    // rebuilt from every picture of both icons, and the handle previously in the chosen slot is
    // returned.
    HICON& slot = kind == ICON_BIG ? impl->bigIcon : impl->smallIcon;
    const HICON previous = slot;
    slot = icon;
    QIcon windowIcon;
    for (HICON each : {impl->bigIcon, impl->smallIcon}) {
        if (IconObject* object = ToIcon(each)) {
            for (const QImage& image : object->images) {
                windowIcon.addPixmap(QPixmap::fromImage(image));
            }
        }
    }
    impl->widget->setWindowIcon(windowIcon);
    return reinterpret_cast<LRESULT>(previous);
}

LRESULT SystemCommand(WindowImpl* impl, UINT command) {
    QWidget* widget = impl->widget;
    // The low four bits of a system command are masked off before matching. Closing goes through
    // WM_CLOSE, so the window's own handler runs and its result is returned. Moving and sizing are
    // handed to the window system, with sizing grabbing the bottom-right corner. Unknown commands
    // return 0.
    switch (command & 0xFFF0) {
    case SC_CLOSE:
        return SendToWindow(impl, WM_CLOSE, 0, 0);
    case SC_MINIMIZE:
        widget->showMinimized();
        break;
    case SC_MAXIMIZE:
        widget->showMaximized();
        break;
    case SC_RESTORE:
        widget->showNormal();
        break;
    case SC_MOVE:
        if (widget->windowHandle() != nullptr) {
            widget->windowHandle()->startSystemMove();
        }
        break;
    case SC_SIZE:
        if (widget->windowHandle() != nullptr) {
            widget->windowHandle()->startSystemResize(Qt::RightEdge | Qt::BottomEdge);
        }
        break;
    default:
        break;
    }
    return 0;
}

LRESULT ProgressMessage(WindowImpl* impl, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* bar = dynamic_cast<QProgressBar*>(impl->widget.data());
    if (bar == nullptr) {
        return 0;
    }
    // The low word of lParam is the minimum and the high word is the maximum, for example
    // 0x00640000 gives 0 to 100. The previous range is returned packed the same way.
    if (message == PBM_SETRANGE) {
        const LPARAM previous =
            MAKELPARAM(static_cast<WORD>(bar->minimum()), static_cast<WORD>(bar->maximum()));
        bar->setRange(LOWORD(static_cast<std::uintptr_t>(lParam)),
                      HIWORD(static_cast<std::uintptr_t>(lParam)));
        return previous;
    }
    // QProgressBar reports minimum - 1 before any value is set, so the previous position is raised
    // to at least the minimum.
    const int previous = std::max(bar->value(), bar->minimum());
    // As on Windows, the new position is painted with the next paint rather than during
    // the call: a worker that moves the bar then waits for no painting.
    bar->setUpdatesEnabled(false);
    bar->setValue(static_cast<int>(wParam));
    bar->setUpdatesEnabled(true); // schedules that paint
    return previous;
}

} // namespace

RECT ClientRectOf(const WindowImpl* impl) {
    const QWidget* widget = impl->widget;
    // Returns an empty rectangle when there is no widget or the top-level window is minimized. A
    // bordered child loses one pixel on each side: a 100 x 20 control gives {1, 1, 99, 19}, with
    // right and bottom exclusive.
    if (widget == nullptr || (widget->isWindow() && widget->isMinimized())) {
        return RECT{0, 0, 0, 0};
    }
    QRect client = widget->rect();
    if (const auto* tree = dynamic_cast<const TreeControl*>(widget)) {
        client = tree->ClientArea();
    } else if (const auto* area = dynamic_cast<const QAbstractScrollArea*>(widget)) {
        // Inside the frame; an edit box has no scroll bars of its own.
        client = area->contentsRect();
    } else if (!widget->isWindow() && (impl->style & WS_BORDER) != 0) {
        client = client.adjusted(1, 1, -1, -1);
    }
    return RECT{client.left(), client.top(), client.left() + client.width(),
                client.top() + client.height()};
}

// Returns 0 without doing anything when the window or its widget is gone. BM_GETCHECK on a widget
// that is not a button returns 0. BM_SETCHECK checks only for BST_CHECKED, and any other value
// unchecks. WM_SETTEXT with a null lParam sets empty text. WM_ICONERASEBKGND fills the context in
// wParam with the window's background colour.
LRESULT DefaultProc(WindowImpl* impl, UINT message, WPARAM wParam, LPARAM lParam) {
    if (impl == nullptr || impl->widget == nullptr) {
        return 0;
    }
    switch (message) {
    case WM_SETTEXT:
        impl->text = lParam == 0 ? "" : reinterpret_cast<const char*>(lParam);
        ShowText(impl);
        return TRUE;
    case WM_GETTEXT:
        return CopyText(impl, wParam, lParam);
    case BM_GETCHECK:
        if (auto* button = dynamic_cast<QAbstractButton*>(impl->widget.data())) {
            return button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
        }
        return 0;
    case BM_SETCHECK:
        if (auto* button = dynamic_cast<QAbstractButton*>(impl->widget.data())) {
            button->setChecked(wParam == BST_CHECKED);
        }
        return 0;
    case PBM_SETRANGE:
    case PBM_SETPOS:
        return ProgressMessage(impl, message, wParam, lParam);
    case TVM_GETNEXTITEM:
        return reinterpret_cast<LRESULT>(
            NextTreeItem(impl, static_cast<UINT>(wParam), reinterpret_cast<HTREEITEM>(lParam)));
    case WM_SETICON:
        return SetIcon(impl, wParam, reinterpret_cast<HICON>(lParam));
    case WM_ICONERASEBKGND:
        EraseSurface(reinterpret_cast<HDC>(wParam), impl->widget->palette().window().color());
        return TRUE;
    case WM_SYSCOMMAND:
        return SystemCommand(impl, static_cast<UINT>(wParam));
    case WM_CLOSE:
        CloseWindow(impl);
        return 0;
    default:
        return 0;
    }
}

} // namespace window_detail
