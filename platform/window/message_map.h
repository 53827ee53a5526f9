// Message maps: ordered tables that bind messages, commands and notifications to handler
// members. A class declares its table with DECLARE_MESSAGE_MAP() and defines it with
// BEGIN_MESSAGE_MAP(Class, Base) ... END_MESSAGE_MAP(); unmatched messages go on to the
// base class's table. Handlers are named as member pointers: ON_BN_CLICKED(1001,
// &CMyDlg::OnLoad).
#pragma once

#include "platform/win_types.h"
#include "platform/window/geometry.h"
#include "platform/window/window_styles.h"

class CCmdTarget;
class CWnd;
class CScrollBar;
struct NMHDR;

// One message as a handler entry sees it; result receives the message's result.
struct MessageArgs {
    // An entry's fields are matched against message, wParam and lParam; the entry macros decode
    // wParam and lParam differently for each message.
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    // ON_MESSAGE and ON_WM_QUERYDRAGICON write through this pointer, and ON_NOTIFY passes it to
    // the handler, so it must not be null for those entries; the other entries leave it untouched.
    LRESULT* result;
};

using MessageThunk = void (*)(CCmdTarget* target, const MessageArgs& args);

struct MessageMapEntry {
    UINT message; // 0 ends the table
    UINT code;    // notification code for WM_COMMAND and WM_NOTIFY entries
    UINT id;      // control or command id for WM_COMMAND and WM_NOTIFY entries
    // Each macro supplies a captureless lambda, which converts to this plain function pointer. The
    // lambda casts the target to the class whose table holds the entry and calls the member.
    MessageThunk thunk;
};

// The base is reached through a function rather than a stored pointer, because each class's table
// is a function-local static that is built on its first call.
struct MessageMap {
    const MessageMap* (*baseMap)(); // null for the root
    const MessageMapEntry* entries;
};

namespace window_detail {
CScrollBar* ScrollBarFromHandle(HWND hWnd);
// Splits lParam into a signed x from the low word and a signed y from the high word, each through
// short so it sign-extends: 0xFFFF0005 gives x 5 and y -1. ON_WM_SIZE reuses it for width and
// height.
inline CPoint PointFromLParam(LPARAM lParam) {
    return CPoint(static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))),
                  static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam))));
}
} // namespace window_detail

// Leaves the class at protected access, so members written after the macro are protected unless
// another access label follows. The override requires a base class that declares a virtual
// GetMessageMap.
#define DECLARE_MESSAGE_MAP()                                                                      \
protected:                                                                                         \
    static const MessageMap* GetThisMessageMap();                                                  \
    const MessageMap* GetMessageMap() const override;

// Opens the GetThisMessageMap function and the initializer of its static entry array. The entry
// macros follow, each ending in a comma, and END_MESSAGE_MAP closes both. ThisClass is needed by
// GC_HANDLER_THIS; it is marked maybe_unused because a table with no entries never names it.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const MessageMap* theClass::GetMessageMap() const {                                            \
        return GetThisMessageMap();                                                                \
    }                                                                                              \
    const MessageMap* theClass::GetThisMessageMap() {                                              \
        using ThisClass [[maybe_unused]] = theClass;                                               \
        using TheBaseClass = baseClass;                                                            \
        static const MessageMapEntry messageEntries[] = {

// Adds the terminating entry, whose message is 0, and closes the array. It then builds the class's
// MessageMap, linked to TheBaseClass::GetThisMessageMap, so the base must have its own table or
// inherit one that derived classes can reach. Both statics live until the program ends, so the
// returned pointer stays valid.
#define END_MESSAGE_MAP()                                                                          \
    { 0, 0, 0, nullptr }                                                                           \
    }                                                                                              \
    ;                                                                                              \
    static const MessageMap messageMap = {&TheBaseClass::GetThisMessageMap, messageEntries};       \
    return &messageMap;                                                                            \
    }

// Needs the ThisClass alias from BEGIN_MESSAGE_MAP, so it works only inside a table. The
// static_cast is unchecked, so the target must really be of that class.
#define GC_HANDLER_THIS static_cast<ThisClass*>(target)

// Commands (WM_COMMAND): void handler().
#define ON_COMMAND(id, memberFxn)                                                                  \
    {WM_COMMAND, BN_CLICKED, static_cast<UINT>(id),                                                \
     [](CCmdTarget* target, const MessageArgs&) { (GC_HANDLER_THIS->*(memberFxn))(); }},
// Gives the same entry as ON_COMMAND, which always records BN_CLICKED as the code.
#define ON_BN_CLICKED(id, memberFxn) ON_COMMAND(id, memberFxn)

// Notifications (WM_NOTIFY): void handler(NMHDR*, LRESULT*).
#define ON_NOTIFY(code, id, memberFxn)                                                             \
    {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id),                                    \
     [](CCmdTarget* target, const MessageArgs& args) {                                             \
         (GC_HANDLER_THIS->*(memberFxn))(reinterpret_cast<NMHDR*>(args.lParam), args.result);      \
     }},

// Any message: LRESULT handler(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn)                                                             \
    {static_cast<UINT>(message), 0, 0, [](CCmdTarget* target, const MessageArgs& args) {           \
         *args.result = (GC_HANDLER_THIS->*(memberFxn))(args.wParam, args.lParam);                 \
     }},

// A mouse message bound to any handler void handler(UINT nFlags, CPoint point).
#define ON_MOUSE_MESSAGE(message, memberFxn)                                                       \
    {static_cast<UINT>(message), 0, 0, [](CCmdTarget* target, const MessageArgs& args) {           \
         (GC_HANDLER_THIS->*(memberFxn))(static_cast<UINT>(args.wParam),                           \
                                         window_detail::PointFromLParam(args.lParam));             \
     }},

// The ON_WM_* macros call members with fixed names, looked up in ThisClass when the table
// compiles, so the class or one of its bases must declare them. OnPaint receives nothing from the
// message.
#define ON_WM_PAINT()                                                                              \
    {WM_PAINT, 0, 0, [](CCmdTarget* target, const MessageArgs&) { GC_HANDLER_THIS->OnPaint(); }},

#define ON_WM_DESTROY()                                                                            \
    {WM_DESTROY, 0, 0,                                                                             \
     [](CCmdTarget* target, const MessageArgs&) { GC_HANDLER_THIS->OnDestroy(); }},

// wParam is the size type; width comes from the low word of lParam and height from the high word.
// For example, lParam 0x00C80140 calls OnSize(type, 320, 200).
#define ON_WM_SIZE()                                                                               \
    {WM_SIZE, 0, 0, [](CCmdTarget* target, const MessageArgs& args) {                              \
         const CPoint size = window_detail::PointFromLParam(args.lParam);                          \
         GC_HANDLER_THIS->OnSize(static_cast<UINT>(args.wParam), size.x, size.y);                  \
     }},

// The low word of wParam carries the SB_ code and the high word the thumb position, the packing
// that ScrollBarControl::Send uses. lParam is the handle of the bar that sent the message.
#define GC_ON_SCROLL(message, handler)                                                             \
    {message, 0, 0, [](CCmdTarget* target, const MessageArgs& args) {                              \
         GC_HANDLER_THIS->handler(                                                                 \
             LOWORD(args.wParam), HIWORD(args.wParam),                                             \
             window_detail::ScrollBarFromHandle(reinterpret_cast<HWND>(args.lParam)));             \
     }},
#define ON_WM_HSCROLL() GC_ON_SCROLL(WM_HSCROLL, OnHScroll)
#define ON_WM_VSCROLL() GC_ON_SCROLL(WM_VSCROLL, OnVScroll)

// Passes wParam, the command, as UINT and lParam unchanged.
#define ON_WM_SYSCOMMAND()                                                                         \
    {WM_SYSCOMMAND, 0, 0, [](CCmdTarget* target, const MessageArgs& args) {                        \
         GC_HANDLER_THIS->OnSysCommand(static_cast<UINT>(args.wParam), args.lParam);               \
     }},

// The handle returned by OnQueryDragIcon becomes the message's result.
#define ON_WM_QUERYDRAGICON()                                                                      \
    {WM_QUERYDRAGICON, 0, 0, [](CCmdTarget* target, const MessageArgs& args) {                     \
         *args.result = reinterpret_cast<LRESULT>(GC_HANDLER_THIS->OnQueryDragIcon());             \
     }},

// Works like ON_MOUSE_MESSAGE, but with the handler name fixed by each ON_WM_* macro below.
#define GC_ON_MOUSE(message, handler)                                                              \
    {message, 0, 0, [](CCmdTarget* target, const MessageArgs& args) {                              \
         GC_HANDLER_THIS->handler(static_cast<UINT>(args.wParam),                                  \
                                  window_detail::PointFromLParam(args.lParam));                    \
     }},
#define ON_WM_MOUSEMOVE() GC_ON_MOUSE(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() GC_ON_MOUSE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_RBUTTONDOWN() GC_ON_MOUSE(WM_RBUTTONDOWN, OnRButtonDown)

// wParam is the timer id, as SetTimer sends it when the timer has no callback procedure.
#define ON_WM_TIMER()                                                                              \
    {WM_TIMER, 0, 0, [](CCmdTarget* target, const MessageArgs& args) {                             \
         GC_HANDLER_THIS->OnTimer(static_cast<UINT_PTR>(args.wParam));                             \
     }},
