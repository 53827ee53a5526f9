// CWnd: message routing, window state, geometry, text and timers.
#include "platform/window/wnd.h"

#include "platform/window/control_factory.h"
#include "platform/window/control_widgets.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/host_widgets.h"
#include "platform/window/system_menu.h"
#include "platform/window/ui_thread.h"
#include "platform/window/window_impl.h"

#include <QTimer>
#include <QWidget>

#include <cstring>

using namespace window_detail;

// Protected members of CWnd that the layer's own code calls.
struct WindowAccess {
    // Lets the layer's functions outside CWnd reach these protected handlers through one named
    // type.
    static BOOL OnWndMsg(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
        return wnd->OnWndMsg(message, wParam, lParam, result);
    }
    static void DoDataExchange(CWnd* wnd, CDataExchange* pDX) { wnd->DoDataExchange(pDX); }
};

namespace window_detail {

namespace {

// The temporary object of a window has the class that its kind calls for, so a handler
// may treat it as that control.
std::unique_ptr<CWnd> MakeTemporary(WindowKind kind) {
    // Dialog, Generic and ImageView windows fall to the default and get a plain CWnd.
    switch (kind) {
    case WindowKind::ScrollBar:
        return std::make_unique<CScrollBar>();
    case WindowKind::Tree:
        return std::make_unique<CTreeCtrl>();
    case WindowKind::PushButton:
    case WindowKind::CheckBox:
    case WindowKind::RadioButton:
    case WindowKind::GroupBox:
        return std::make_unique<CButton>();
    case WindowKind::Edit:
        return std::make_unique<CEdit>();
    case WindowKind::Progress:
        return std::make_unique<CProgressCtrl>();
    case WindowKind::StaticText:
    case WindowKind::Icon:
        return std::make_unique<CStatic>();
    default:
        return std::make_unique<CWnd>();
    }
}

// The client rectangle's top-left corner in widget coordinates, mapped to the screen.
QPoint ClientOrigin(const WindowImpl* impl) {
    const RECT client = ClientRectOf(impl);
    return impl->widget->mapToGlobal(QPoint(client.left, client.top));
}

} // namespace

// A dialog closes as if Cancel were pressed, with lParam 0 since no control sent it; any other
// window is destroyed at once without WM_CLOSE.
void CloseWindow(WindowImpl* impl) {
    if (impl->kind == WindowKind::Dialog) {
        SendToWindow(impl, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    } else {
        DestroyWindowTree(impl);
    }
}

CScrollBar* ScrollBarFromHandle(HWND hWnd) {
    // Null when the handle is dead or its object is not a CScrollBar, for instance a CWnd made for
    // a plain window.
    return hWnd == nullptr ? nullptr : dynamic_cast<CScrollBar*>(CWnd::FromHandle(hWnd));
}

} // namespace window_detail

// Command routing.

const MessageMap* CCmdTarget::GetThisMessageMap() {
    // An empty map holds only the terminating entry; a null base ends the chain walked by
    // DispatchToMap.
    static const MessageMapEntry entries[] = {{0, 0, 0, nullptr}};
    static const MessageMap map = {nullptr, entries};
    return &map;
}

const MessageMap* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

// Walks from the most derived map to its bases and runs the first matching entry only. WM_COMMAND
// and WM_NOTIFY entries must also match code and id; other messages match by message alone.
// Because message 0 ends each list, WM_NULL can never be dispatched here.
bool CCmdTarget::DispatchToMap(UINT message, UINT code, UINT id, const MessageArgs& args) {
    const bool addressed = message == WM_COMMAND || message == WM_NOTIFY;
    for (const MessageMap* map = GetMessageMap(); map != nullptr;
         map = map->baseMap == nullptr ? nullptr : map->baseMap()) {
        for (const MessageMapEntry* entry = map->entries; entry->message != 0; ++entry) {
            if (entry->message == message &&
                (!addressed || (entry->code == code && entry->id == id))) {
                entry->thunk(this, args);
                return true;
            }
        }
    }
    return false;
}

// Creation, attachment and destruction.

const CWnd CWnd::wndTopMost;

const MessageMap* CWnd::GetThisMessageMap() {
    static const MessageMapEntry entries[] = {{0, 0, 0, nullptr}};
    // CWnd's map lists CCmdTarget's as its base, so a search that misses here goes on there.
    static const MessageMap map = {&CCmdTarget::GetThisMessageMap, entries};
    return &map;
}

const MessageMap* CWnd::GetMessageMap() const {
    return GetThisMessageMap();
}

// Only the permanent object destroys its window; a temporary or detached object goes without
// touching it. On another thread the destructor does nothing.
CWnd::~CWnd() {
    if (OnUiThread() && ImplOf(this) != nullptr) {
        WindowImpl* impl = ImplOf(this);
        if (impl->permanent == this) {
            DestroyWindowTree(impl);
        }
    }
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    return OnUi([&]() -> CWnd* {
        WindowImpl* impl = ToImpl(hWnd);
        return impl == nullptr ? nullptr : impl->permanent;
    });
}

// A window without a permanent object gets a temporary one made once, on first request, and kept
// until the window is destroyed, so repeated calls return the same pointer.
CWnd* CWnd::FromHandle(HWND hWnd) {
    return OnUi([&]() -> CWnd* {
        WindowImpl* impl = ToImpl(hWnd);
        if (impl == nullptr) {
            return nullptr;
        }
        if (impl->permanent != nullptr) {
            return impl->permanent;
        }
        if (!impl->temporary) {
            impl->temporary = MakeTemporary(impl->kind);
            impl->temporary->m_hWnd = hWnd;
        }
        return impl->temporary.get();
    });
}

// Fails when the handle is dead, this object already has a handle, or the window already has a
// permanent object.
BOOL CWnd::Attach(HWND hWnd) {
    return OnUi([&]() -> BOOL {
        WindowImpl* impl = ToImpl(hWnd);
        if (impl == nullptr || m_hWnd != nullptr || impl->permanent != nullptr) {
            return FALSE;
        }
        impl->permanent = this;
        m_hWnd = hWnd;
        return TRUE;
    });
}

// Gives back the old handle even when that window is already gone; the window's permanent link is
// cleared only if it still points here.
HWND CWnd::Detach() {
    return OnUi([&]() -> HWND {
        WindowImpl* impl = ImplOf(this);
        if (impl != nullptr && impl->permanent == this) {
            impl->permanent = nullptr;
        }
        return std::exchange(m_hWnd, nullptr);
    });
}

BOOL CWnd::Create(LPCTSTR, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, void*) {
    return OnUi([&]() -> BOOL {
        WindowImpl* parent = ImplOf(pParentWnd);
        // A child style needs a live parent; for a window without WS_CHILD the parent is ignored
        // and the widget is a top-level window.
        if (m_hWnd != nullptr || ((dwStyle & WS_CHILD) != 0 && parent == nullptr)) {
            return FALSE;
        }
        auto owned = std::make_unique<WindowImpl>();
        WindowImpl* impl = owned.get();
        impl->kind = WindowKind::Generic;
        impl->parent = (dwStyle & WS_CHILD) != 0 ? parent : nullptr;
        impl->id = static_cast<int>(nID);
        impl->style = dwStyle;
        impl->text = lpszWindowName == nullptr ? "" : lpszWindowName;
        QWidget* parentWidget = parent == nullptr ? nullptr : parent->widget.data();
        auto* widget = new HostWidget(impl, impl->parent != nullptr ? parentWidget : nullptr,
                                      impl->parent != nullptr ? Qt::Widget : Qt::Window);
        // A plain window keeps the pointer to itself and paints only through WM_PAINT.
        widget->setAttribute(Qt::WA_NoMousePropagation);
        impl->widget = widget;
        // RECT corners become a size: {10, 20, 110, 70} gives a 100 by 50 widget at (10, 20).
        widget->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
        if (impl->parent != nullptr) {
            impl->parent->children.push_back(std::move(owned));
        } else {
            owned.release(); // a top-level window is freed by DestroyWindowTree
        }
        // Registration and the handle come before WM_CREATE so the handler can already use this
        // window's handle; visibility is set only after it.
        Register(impl);
        impl->permanent = this;
        m_hWnd = ToHandle(impl);
        SendToWindow(impl, WM_CREATE, 0, 0);
        widget->setVisible((dwStyle & WS_VISIBLE) != 0);
        return TRUE;
    });
}

BOOL CWnd::DestroyWindow() {
    return OnUi([&]() -> BOOL {
        WindowImpl* impl = ImplOf(this);
        if (impl == nullptr) {
            return FALSE;
        }
        DestroyWindowTree(impl);
        return TRUE;
    });
}

// Messages.

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    // Goes through the handle function, so a call from another thread runs on the user-interface
    // thread and a dead handle gives 0.
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // Message-map handlers first; only messages that none of them took reach the default handling.
    if (!OnWndMsg(message, wParam, lParam, &result)) {
        result = DefWindowProc(message, wParam, lParam);
    }
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // Commands and notifications go through the virtual OnCommand and OnNotify, so a class can
    // take them before the map; other messages are looked up with code and id 0.
    if (message == WM_COMMAND) {
        return OnCommand(wParam, lParam);
    }
    if (message == WM_NOTIFY) {
        return OnNotify(wParam, lParam, pResult);
    }
    return DispatchToMap(message, 0, 0, MessageArgs{message, wParam, lParam, pResult}) ? TRUE
                                                                                       : FALSE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    LRESULT ignored = 0;
    const MessageArgs args{WM_COMMAND, wParam, lParam, &ignored};
    // The code is the high word and the id the low word: wParam 0x00000002 is IDCANCEL with
    // BN_CLICKED. A command handler's result is dropped.
    return DispatchToMap(WM_COMMAND, HIWORD(wParam), LOWORD(wParam), args) ? TRUE : FALSE;
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header == nullptr) {
        return FALSE;
    }
    const MessageArgs args{WM_NOTIFY, wParam, lParam, pResult};
    // Code and id come from the NMHDR header the notification points to, not from wParam.
    return DispatchToMap(WM_NOTIFY, header->code, static_cast<UINT>(header->idFrom), args) ? TRUE
                                                                                           : FALSE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefaultProc(ImplOf(this), message, wParam, lParam);
}

// Replays the innermost message this window is handling; called outside any message it returns 0,
// so the On handlers below do nothing then.
LRESULT CWnd::Default() {
    WindowImpl* impl = ImplOf(this);
    if (impl == nullptr || impl->messages.empty()) {
        return 0;
    }
    const CurrentMessage current = impl->messages.back();
    return DefWindowProc(current.message, current.wParam, current.lParam);
}

void CWnd::DoDataExchange(CDataExchange*) {}

void CWnd::OnPaint() {
    Default();
}
void CWnd::OnDestroy() {
    Default();
}
void CWnd::OnSize(UINT, int, int) {
    Default();
}
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) {
    Default();
}
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) {
    Default();
}
void CWnd::OnSysCommand(UINT, LPARAM) {
    Default();
}
HCURSOR CWnd::OnQueryDragIcon() {
    return reinterpret_cast<HCURSOR>(Default());
}
void CWnd::OnMouseMove(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnTimer(UINT_PTR) {
    Default();
}

// Relations and state.

CWnd* CWnd::GetDlgItem(int nID) const {
    return FromHandle(::GetDlgItem(m_hWnd, nID));
}

// A dead window reports id 0.
int CWnd::GetDlgCtrlID() const {
    return OnUi([&] {
        WindowImpl* impl = ImplOf(this);
        return impl == nullptr ? 0 : impl->id;
    });
}

// Only child-style windows record a parent, so a top-level window returns null; the result may be
// a temporary object.
CWnd* CWnd::GetParent() const {
    return OnUi([&]() -> CWnd* {
        WindowImpl* impl = ImplOf(this);
        return impl == nullptr || impl->parent == nullptr ? nullptr
                                                          : FromHandle(ToHandle(impl->parent));
    });
}

// Returns the previous state as Win32 does: TRUE if the window was disabled before. Only child
// windows also change whether they take the pointer.
BOOL CWnd::EnableWindow(BOOL bEnable) {
    return OnUi([&]() -> BOOL {
        WindowImpl* impl = ImplOf(this);
        if (impl == nullptr) {
            return FALSE;
        }
        const BOOL wasDisabled = impl->widget->isEnabled() ? FALSE : TRUE;
        impl->widget->setEnabled(bEnable != FALSE);
        if (impl->parent != nullptr) {
            SetTakesPointer(impl, bEnable != FALSE);
        }
        return wasDisabled;
    });
}

BOOL CWnd::IsWindowEnabled() const {
    return OnUi([&]() -> BOOL {
        WindowImpl* impl = ImplOf(this);
        return impl != nullptr && impl->widget->isEnabled() ? TRUE : FALSE;
    });
}

// Returns whether the window was visible before. SW_SHOW, SW_SHOWNA, SW_SHOWNOACTIVATE and unknown
// commands just show the widget.
BOOL CWnd::ShowWindow(int nCmdShow) {
    return OnUi([&]() -> BOOL {
        WindowImpl* impl = ImplOf(this);
        if (impl == nullptr) {
            return FALSE;
        }
        QWidget* widget = impl->widget;
        const BOOL wasVisible = widget->isVisible() ? TRUE : FALSE;
        switch (nCmdShow) {
        case SW_HIDE:
            widget->hide();
            break;
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE:
            widget->showMinimized();
            break;
        case SW_SHOWMAXIMIZED:
            widget->showMaximized();
            break;
        case SW_RESTORE:
        case SW_SHOWNORMAL:
            // showNormal applies only to top-level widgets; a child is simply shown.
            widget->isWindow() ? widget->showNormal() : widget->show();
            break;
        default:
            widget->show();
            break;
        }
        return wasVisible;
    });
}

BOOL CWnd::IsWindowVisible() const {
    return OnUi([&]() -> BOOL {
        WindowImpl* impl = ImplOf(this);
        return impl != nullptr && impl->widget->isVisible() ? TRUE : FALSE;
    });
}

BOOL CWnd::IsIconic() const {
    return ::IsIconic(m_hWnd);
}

BOOL CWnd::IsZoomed() const {
    return OnUi([&]() -> BOOL {
        WindowImpl* impl = ImplOf(this);
        return impl != nullptr && impl->widget->isMaximized() ? TRUE : FALSE;
    });
}

// Visible and disabled bits come from the widget's state at the moment of the call; every other
// bit is the stored style.
DWORD CWnd::GetStyle() const {
    return OnUi([&]() -> DWORD {
        WindowImpl* impl = ImplOf(this);
        if (impl == nullptr) {
            return 0;
        }
        DWORD style = impl->style & ~(WS_VISIBLE | WS_DISABLED);
        style |= impl->widget->isVisible() ? WS_VISIBLE : 0;
        style |= impl->widget->isEnabled() ? 0 : WS_DISABLED;
        return style;
    });
}

DWORD CWnd::GetExStyle() const {
    return OnUi([&]() -> DWORD {
        WindowImpl* impl = ImplOf(this);
        return impl == nullptr ? 0 : impl->exStyle;
    });
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT) {
    return OnUi([&]() -> BOOL {
        WindowImpl* impl = ImplOf(this);
        if (impl == nullptr) {
            return FALSE;
        }
        const DWORD before = impl->style;
        impl->style = (before & ~dwRemove) | dwAdd;
        // An unchanged style returns FALSE.
        if (impl->style == before) {
            return FALSE;
        }
        // Only a change in TVS_CHECKBOXES on a tree widget reaches the widget; other bits are only
        // recorded.
        if (auto* tree = dynamic_cast<TreeControl*>(impl->widget.data());
            tree != nullptr && ((before ^ impl->style) & TVS_CHECKBOXES) != 0) {
            tree->SetCheckBoxes((impl->style & TVS_CHECKBOXES) != 0);
        }
        return TRUE;
    });
}

void CWnd::SetFocus() {
    OnUi([&] {
        if (WindowImpl* impl = ImplOf(this)) {
            impl->widget->setFocus(Qt::OtherFocusReason);
        }
    });
}

QWidget* CWnd::GetWidget() const {
    return OnUi([&]() -> QWidget* {
        WindowImpl* impl = ImplOf(this);
        return impl == nullptr ? nullptr : impl->widget.data();
    });
}

// Geometry.

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
    return OnUi([&]() -> BOOL {
        WindowImpl* impl = ImplOf(this);
        if (impl == nullptr) {
            return FALSE;
        }
        QWidget* widget = impl->widget;
        // Negative sizes become 0. Of the insert-after windows only wndTopMost has an effect,
        // raising the widget; with both show and hide flags the window is shown.
        if ((nFlags & SWP_NOMOVE) == 0) {
            widget->move(x, y);
        }
        if ((nFlags & SWP_NOSIZE) == 0) {
            widget->resize(std::max(0, cx), std::max(0, cy));
        }
        if ((nFlags & SWP_NOZORDER) == 0 && pWndInsertAfter == &wndTopMost) {
            widget->raise();
        }
        if ((nFlags & SWP_SHOWWINDOW) != 0) {
            widget->show();
        } else if ((nFlags & SWP_HIDEWINDOW) != 0) {
            widget->hide();
        }
        return TRUE;
    });
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL) {
    // The repaint flag is not used.
    SetWindowPos(nullptr, x, y, nWidth, nHeight, SWP_NOZORDER);
}

// The result always starts at (0, 0); a dead window gives an empty rectangle.
void CWnd::GetClientRect(LPRECT lpRect) const {
    OnUi([&] {
        WindowImpl* impl = ImplOf(this);
        if (lpRect == nullptr) {
            return;
        }
        const RECT client = impl == nullptr ? RECT{0, 0, 0, 0} : ClientRectOf(impl);
        *lpRect = RECT{0, 0, client.right - client.left, client.bottom - client.top};
    });
}

void CWnd::GetWindowRect(LPRECT lpRect) const {
    OnUi([&] {
        WindowImpl* impl = ImplOf(this);
        if (lpRect == nullptr || impl == nullptr) {
            return;
        }
        const QWidget* widget = impl->widget;
        // A top-level window's rectangle includes its frame; a child's is its own area in screen
        // coordinates. right is left plus width: left 10, width 100 gives 110.
        const QRect frame = widget->isWindow()
                                ? widget->frameGeometry()
                                : QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
        *lpRect = RECT{frame.left(), frame.top(), frame.left() + frame.width(),
                       frame.top() + frame.height()};
    });
}

void CWnd::ClientToScreen(LPPOINT lpPoint) const {
    OnUi([&] {
        WindowImpl* impl = ImplOf(this);
        if (lpPoint != nullptr && impl != nullptr) {
            const QPoint origin = ClientOrigin(impl);
            lpPoint->x += origin.x();
            lpPoint->y += origin.y();
        }
    });
}

void CWnd::ClientToScreen(LPRECT lpRect) const {
    // Treats left/top and right/bottom as two POINTs, which rests on RECT holding left, top,
    // right, bottom in that order.
    if (lpRect != nullptr) {
        ClientToScreen(reinterpret_cast<LPPOINT>(&lpRect->left));
        ClientToScreen(reinterpret_cast<LPPOINT>(&lpRect->right));
    }
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const {
    OnUi([&] {
        WindowImpl* impl = ImplOf(this);
        if (lpPoint != nullptr && impl != nullptr) {
            const QPoint origin = ClientOrigin(impl);
            lpPoint->x -= origin.x();
            lpPoint->y -= origin.y();
        }
    });
}

void CWnd::ScreenToClient(LPRECT lpRect) const {
    if (lpRect != nullptr) {
        ScreenToClient(reinterpret_cast<LPPOINT>(&lpRect->left));
        ScreenToClient(reinterpret_cast<LPPOINT>(&lpRect->right));
    }
}

// The window given is not used; the window is centred on the screen.
void CWnd::CenterWindow(CWnd*) {
    OnUi([&] {
        if (WindowImpl* impl = ImplOf(this)) {
            CenterOnScreen(impl->widget);
        }
    });
}

// Painting.

void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) {
    ::InvalidateRect(m_hWnd, lpRect, bErase);
}

void CWnd::Invalidate(BOOL bErase) {
    ::InvalidateRect(m_hWnd, nullptr, bErase);
}

void CWnd::UpdateWindow() {
    // Repaints at once instead of queueing an update as Invalidate does.
    OnUi([&] {
        if (WindowImpl* impl = ImplOf(this)) {
            impl->widget->repaint();
        }
    });
}

// Text.

void CWnd::SetWindowText(LPCTSTR lpszString) {
    // Goes through WM_SETTEXT so handlers see the change; null becomes an empty string.
    SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpszString == nullptr ? "" : lpszString));
}

// A negative buffer size is sent as 0.
int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const {
    return static_cast<int>(SendMessage(WM_GETTEXT, static_cast<WPARAM>(std::max(0, nMaxCount)),
                                        reinterpret_cast<LPARAM>(lpszStringBuf)));
}

int CWnd::GetWindowTextLength() const {
    // Counts bytes of the stored text directly, so a WM_GETTEXT handler does not affect the
    // result.
    return static_cast<int>(GetWindowTextString().size());
}

std::string CWnd::GetWindowTextString() const {
    return OnUi([&]() -> std::string {
        WindowImpl* impl = ImplOf(this);
        return impl == nullptr ? std::string() : impl->text;
    });
}

// Data exchange.

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
    // Always returns TRUE; the exchange runs on the user-interface thread whichever thread calls.
    return OnUi([&]() -> BOOL {
        CDataExchange exchange(this, bSaveAndValidate);
        DoDataExchange(&exchange);
        return TRUE;
    });
}

// Timers, message boxes, menus, icons, scroll positions.

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) {
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) {
    return ::KillTimer(m_hWnd, nIDEvent);
}

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) {
    return ::MessageBox(m_hWnd, lpszText, lpszCaption, nType);
}

// Null for a window without WS_SYSMENU. bRevert rebuilds the menu from the style and returns null;
// otherwise the menu is built once and the same one is returned after.
CMenu* CWnd::GetSystemMenu(BOOL bRevert) {
    return OnUi([&]() -> CMenu* {
        WindowImpl* impl = ImplOf(this);
        if (impl == nullptr || (impl->style & WS_SYSMENU) == 0) {
            return nullptr;
        }
        if (bRevert || !impl->systemMenu) {
            impl->systemMenu = MakeSystemMenu(impl->style);
        }
        return bRevert ? nullptr : impl->systemMenu.get();
    });
}

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
    return reinterpret_cast<HICON>(
        SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon)));
}

int CWnd::GetScrollPos(int nBar) const {
    return ::GetScrollPos(m_hWnd, nBar);
}

int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw) {
    return ::SetScrollPos(m_hWnd, nBar, nPos, bRedraw);
}

// Functions on handles.

BOOL IsWindow(HWND hWnd) {
    // True only while the handle's window is in the live set.
    return OnUi([&]() -> BOOL { return ToImpl(hWnd) != nullptr ? TRUE : FALSE; });
}

BOOL IsIconic(HWND hWnd) {
    return OnUi([&]() -> BOOL {
        WindowImpl* impl = ToImpl(hWnd);
        return impl != nullptr && impl->widget->isMinimized() ? TRUE : FALSE;
    });
}

LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // A dead handle gives 0; from another thread the caller waits until the message has been
    // handled.
    return OnUi([&]() -> LRESULT {
        WindowImpl* impl = ToImpl(hWnd);
        return impl == nullptr ? 0 : SendToWindow(impl, message, wParam, lParam);
    });
}

HWND GetDlgItem(HWND hDlg, int nID) {
    // Only direct children are searched; a dead dialog handle gives null.
    return OnUi([&]() -> HWND {
        WindowImpl* child = FindChild(ToImpl(hDlg), nID);
        return child == nullptr ? nullptr : ToHandle(child);
    });
}

BOOL InvalidateRect(HWND hWnd, LPCRECT lpRect, BOOL) {
    return OnUi([&]() -> BOOL {
        WindowImpl* impl = ToImpl(hWnd);
        if (impl == nullptr) {
            return FALSE;
        }
        if (lpRect == nullptr) {
            impl->widget->update();
        } else {
            // RECT right and bottom lie outside the area while the two-point QRect includes both
            // corners, so 1 is taken off: {0, 0, 10, 10} marks a 10 by 10 area. The erase flag is
            // not used.
            impl->widget->update(QRect(QPoint(lpRect->left, lpRect->top),
                                       QPoint(lpRect->right - 1, lpRect->bottom - 1)));
        }
        return TRUE;
    });
}
