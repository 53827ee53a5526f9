// Dialogs from templates: building, the modal loop, modeless creation and data exchange.
#include "platform/window/dialog.h"

#include "platform/image_view/image_view_factory.h"
#include "platform/window/app.h"
#include "platform/window/control_factory.h"
#include "platform/window/dialog_template.h"
#include "platform/window/dialog_units.h"
#include "platform/window/frame_title.h"
#include "platform/window/host_widgets.h"
#include "platform/window/system_menu.h"
#include "platform/window/ui_thread.h"
#include "platform/window/window_impl.h"

#include <QEventLoop>

using namespace window_detail;

// Lives on DoModal's stack for the length of the call. result stays -1 unless EndDialog sets it.
// ended lets an EndDialog called from OnInitDialog skip the loop entirely.
struct CDialog::ModalState {
    QEventLoop loop;
    int result = -1;
    bool ended = false;
};

namespace {

Qt::WindowFlags FrameFlags(DWORD style, DWORD exStyle, bool owned) {
    // A tool-window extended style takes precedence over ownership. WS_CAPTION has two bits, and
    // both must be set or the frame is removed. CustomizeWindowHint turns off the default buttons,
    // so only those enabled below appear. The minimize and maximize buttons need WS_SYSMENU, and
    // Qt::Widget adds no bits.
    Qt::WindowFlags flags = (exStyle & WS_EX_TOOLWINDOW) != 0 ? Qt::Tool
                            : owned                           ? Qt::Dialog
                                                              : Qt::Window;
    if ((style & WS_CAPTION) != WS_CAPTION) {
        return flags | Qt::FramelessWindowHint;
    }
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if ((style & WS_SYSMENU) != 0) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        flags |= (style & WS_MINIMIZEBOX) != 0 ? Qt::WindowMinimizeButtonHint : Qt::Widget;
        flags |= (style & WS_MAXIMIZEBOX) != 0 ? Qt::WindowMaximizeButtonHint : Qt::Widget;
    }
    return flags;
}

// Builds the controls in template order; false when one cannot be made.
bool BuildControls(WindowImpl* dialog, const DialogTemplate& dialogTemplate,
                   const DialogUnits& units) {
    // Each control is given the number of the latest WS_GROUP item. Items before the first one get
    // 0.
    int group = 0;
    QWidget* previousTabStop = nullptr;
    for (const DialogItemTemplate& item : dialogTemplate.items) {
        if ((item.style & WS_GROUP) != 0) {
            ++group;
        }
        std::unique_ptr<WindowImpl> control =
            CreateControl(dialog, item, units.ToPixels(item.x, item.y, item.cx, item.cy), group);
        if (!control) {
            // Returns with the controls built so far still in dialog->children. The caller
            // destroys the whole tree.
            return false;
        }
        if (control->kind == WindowKind::ImageView) {
            control->dispatch = image_view::DispatchTargetOf(control->widget);
        }
        if ((item.style & WS_TABSTOP) != 0) {
            // Tab order chains only the tab stops, in template order.
            if (previousTabStop != nullptr) {
                QWidget::setTabOrder(previousTabStop, control->widget);
            }
            previousTabStop = control->widget;
        }
        Register(control.get());
        dialog->children.push_back(std::move(control));
    }
    return true;
}

void FocusFirstTabStop(WindowImpl* dialog) {
    for (const auto& child : dialog->children) {
        QWidget* widget = child->widget;
        // isHidden is used instead of isVisible because OnInitDialog runs before the dialog is
        // shown. At that point no widget counts as visible yet, but a control hidden on purpose is
        // still skipped.
        if ((child->style & WS_TABSTOP) != 0 && widget->isEnabled() && !widget->isHidden()) {
            widget->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

} // namespace

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() {
    // A dialog whose window still exists destroys it. Once the window is gone this does nothing.
    if (ImplOf(this) != nullptr) {
        DestroyWindow();
    }
}

BOOL CDialog::CreateFromTemplate(CWnd* pOwner, bool modal) {
    const DialogTemplate* dialogTemplate = FindDialogTemplate(static_cast<int>(m_nIDTemplate));
    WindowImpl* owner = ImplOf(pOwner);
    // Fails when the template is missing or this object already has a window. The owner's
    // top-level window, not the owner itself, becomes the parent widget.
    if (dialogTemplate == nullptr || m_hWnd != nullptr) {
        return FALSE;
    }
    auto* impl = new WindowImpl;
    impl->kind = WindowKind::Dialog;
    impl->style = dialogTemplate->style;
    impl->exStyle = dialogTemplate->exStyle;
    impl->text = dialogTemplate->caption == nullptr ? "" : dialogTemplate->caption;
    QWidget* ownerWidget = owner == nullptr ? nullptr : owner->widget->window();
    auto* widget = new DialogWidget(impl, ownerWidget,
                                    FrameFlags(impl->style, impl->exStyle, ownerWidget != nullptr));
    impl->widget = widget;
    const QFont font = DialogFont(dialogTemplate->fontName, dialogTemplate->fontPointSize);
    widget->setFont(font);
    SetFrameTitle(widget, QString::fromUtf8(impl->text));
    const DialogUnits units(font);
    const QRect frame = units.ToPixels(dialogTemplate->x, dialogTemplate->y, dialogTemplate->cx,
                                       dialogTemplate->cy);
    widget->resize(frame.size());
    // Without WS_THICKFRAME the dialog keeps its template size.
    if ((impl->style & WS_THICKFRAME) == 0) {
        widget->setFixedSize(frame.size());
    }
    if ((impl->style & WS_SYSMENU) != 0) {
        impl->systemMenu = MakeSystemMenu(impl->style);
    }
    // The dialog is registered and given its handle before its controls are built, so a failure
    // can be cleaned up through the same tree destruction.
    Register(impl);
    impl->permanent = this;
    m_hWnd = ToHandle(impl);
    if (!BuildControls(impl, *dialogTemplate, units)) {
        DestroyWindowTree(impl);
        return FALSE;
    }
    if (modal) {
        widget->setWindowModality(Qt::ApplicationModal);
    }
    if ((impl->style & DS_CENTER) != 0) {
        CenterOnScreen(widget);
        widget->CenterWhenShown();
    } else {
        // Without DS_CENTER, the template position is an offset from the owner's top-left corner
        // on screen, or from the screen origin when there is no owner.
        const QPoint origin =
            ownerWidget != nullptr ? ownerWidget->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
        widget->move(origin + frame.topLeft());
    }
    return TRUE;
}

INT_PTR CDialog::DoModal() {
    CWnd* owner = m_pParentWnd != nullptr ? m_pParentWnd : AfxGetMainWnd();
    // Falls back to the main window as owner. An owner that is this dialog or is not a valid
    // window leaves the dialog unowned.
    if (owner == this || !IsWindow(owner == nullptr ? nullptr : owner->m_hWnd)) {
        owner = nullptr;
    }
    if (!CreateFromTemplate(owner, true)) {
        return -1;
    }
    ModalState state;
    m_pModal = &state;
    // OnInitDialog returning FALSE leaves focus as it set it. The check for a window is repeated
    // because OnInitDialog may destroy the dialog.
    if (OnInitDialog() && ImplOf(this) != nullptr) {
        FocusFirstTabStop(ImplOf(this));
    }
    // When EndDialog ran during OnInitDialog, the dialog is never shown and its result is returned
    // directly.
    if (!state.ended && ImplOf(this) != nullptr) {
        ImplOf(this)->widget->show();
        const LoopScope scope(LoopKind::Dialog);
        state.loop.exec(QEventLoop::DialogExec);
    }
    // m_pModal is cleared before the tree is destroyed, so the resulting WM_DESTROY does not touch
    // state that is about to go out of scope.
    m_pModal = nullptr;
    if (ImplOf(this) != nullptr) {
        DestroyWindowTree(ImplOf(this));
    }
    return state.result;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    m_nIDTemplate = nIDTemplate;
    if (!CreateFromTemplate(pParentWnd, false)) {
        return FALSE;
    }
    const BOOL focus = OnInitDialog();
    WindowImpl* impl = ImplOf(this);
    // OnInitDialog may have destroyed the window, in which case Create reports failure.
    if (impl == nullptr) {
        return FALSE;
    }
    if ((impl->style & WS_VISIBLE) != 0) {
        impl->widget->show();
    }
    if (focus) {
        FocusFirstTabStop(impl);
    }
    return TRUE;
}

void CDialog::EndDialog(int nResult) {
    // In a modal dialog, exit() stops the loop once control returns to it. A modeless dialog is
    // only hidden and keeps its window until DestroyWindow.
    if (m_pModal != nullptr) {
        m_pModal->result = nResult;
        m_pModal->ended = true;
        m_pModal->loop.exit();
    } else {
        ShowWindow(SW_HIDE);
    }
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A modal dialog destroyed from inside its loop ends the loop.
    if (message == WM_DESTROY && m_pModal != nullptr && !m_pModal->ended) {
        m_pModal->ended = true;
        m_pModal->loop.exit();
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CDialog::OnInitDialog() {
    // The default pushes member values into the controls. TRUE asks the caller to focus the first
    // tab stop.
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    // Control values are read into members before the dialog ends with IDOK.
    UpdateData(TRUE);
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::MapDialogRect(LPRECT lpRect) const {
    WindowImpl* impl = ImplOf(this);
    // Leaves the rectangle unchanged when it is null or the dialog has no window. Each edge is
    // converted on its own, left and right horizontally and top and bottom vertically.
    if (lpRect == nullptr || impl == nullptr) {
        return;
    }
    const DialogUnits units(impl->widget->font());
    *lpRect = RECT{units.ToPixelsX(lpRect->left), units.ToPixelsY(lpRect->top),
                   units.ToPixelsX(lpRect->right), units.ToPixelsY(lpRect->bottom)};
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    // Attaches only once. Later exchanges leave an attached control as it is.
    if (rControl.m_hWnd == nullptr) {
        rControl.Attach(GetDlgItem(pDX->m_pDlgWnd->m_hWnd, nIDC));
    }
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
    const HWND control = GetDlgItem(pDX->m_pDlgWnd->m_hWnd, nIDC);
    // A missing control leaves value unchanged in both directions.
    if (control == nullptr) {
        return;
    }
    if (pDX->m_bSaveAndValidate) {
        value = static_cast<int>(SendMessage(control, BM_GETCHECK, 0, 0));
    } else {
        SendMessage(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
    }
}
