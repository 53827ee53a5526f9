// What a window handle stands for inside the layer: one Qt widget with the Windows-side
// state that the program reads back (id, styles, text exactly as set, timers, menu).
// Everything here is used on the user-interface thread only.
#pragma once

#include "platform/win_types.h"
#include "platform/window/menu.h"
#include "platform/window/wnd.h"

#include <QPointer>
#include <QTimer>

#include <map>
#include <memory>
#include <string>
#include <vector>

class IDispatchTarget;
class QWidget;

namespace window_detail {

enum class WindowKind {
    Dialog,
    Generic, // a plain window that paints through WM_PAINT
    PushButton,
    CheckBox,
    RadioButton,
    GroupBox,
    StaticText,
    Icon,
    Edit,
    ScrollBar,
    Tree,
    Progress,
    ImageView,
};

struct CurrentMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

struct WindowImpl {
    WindowKind kind = WindowKind::Generic;
    QPointer<QWidget> widget;
    WindowImpl* parent = nullptr;
    std::vector<std::unique_ptr<WindowImpl>> children;
    int id = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    int radioGroup = -1; // template group of an automatic radio button

    CWnd* permanent = nullptr;
    std::unique_ptr<CWnd> temporary;

    std::string text;
    std::map<UINT_PTR, std::unique_ptr<QTimer>> timers;
    std::unique_ptr<CMenu> systemMenu;
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
    std::vector<CurrentMessage> messages; // being handled, innermost last
    bool painting = false;                // inside the widget's paint event
    bool settingText = false;             // the layer itself is changing the text
    IDispatchTarget* dispatch = nullptr;  // a hosted control's interface; set once

    ~WindowImpl();
};

HWND ToHandle(WindowImpl* impl);
// The live window of a handle, or null.
WindowImpl* ToImpl(HWND hWnd);
WindowImpl* ImplOf(const CWnd* wnd);
void Register(WindowImpl* impl);
void Unregister(WindowImpl* impl);
WindowImpl* FindChild(WindowImpl* parent, int id);

// Destroys a window with its children: WM_DESTROY to each, objects detached, widgets gone.
void DestroyWindowTree(WindowImpl* impl);

LRESULT SendToWindow(WindowImpl* impl, UINT message, WPARAM wParam, LPARAM lParam);
// Default handling of a message for the window's kind.
LRESULT DefaultProc(WindowImpl* impl, UINT message, WPARAM wParam, LPARAM lParam);

// Sends a control notification (WM_COMMAND with BN_CLICKED and the like) to the parent.
void NotifyParent(WindowImpl* control, WORD code);

// The client rectangle of a window in its widget's coordinates.
RECT ClientRectOf(const WindowImpl* impl);

} // namespace window_detail
