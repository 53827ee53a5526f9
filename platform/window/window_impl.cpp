// The registry of live windows, message sending and window destruction.
#include "platform/window/window_impl.h"

#include "platform/window/host_widgets.h"
#include "platform/window/ui_thread.h"
#include "platform/window/wnd.h"

#include <QAbstractScrollArea>
#include <QTimer>

#include <algorithm>
#include <unordered_set>

namespace window_detail {

namespace {

// Handles are the addresses of WindowImpl objects; this set says which of them are live, so a
// handle to a destroyed window maps to null instead of to freed memory.
std::unordered_set<WindowImpl*>& Live() {
    static std::unordered_set<WindowImpl*> live; // user-interface thread only
    return live;
}

// Clears the handle in the permanent and the temporary object so that neither maps back to this
// window; the temporary object stays owned by the window until the window is freed.
void DetachObjects(WindowImpl* impl) {
    if (impl->permanent != nullptr) {
        impl->permanent->m_hWnd = nullptr;
        impl->permanent = nullptr;
    }
    if (impl->temporary) {
        impl->temporary->m_hWnd = nullptr;
    }
}

} // namespace

WindowImpl::~WindowImpl() = default;

HWND ToHandle(WindowImpl* impl) {
    return reinterpret_cast<HWND>(impl);
}

WindowImpl* ToImpl(HWND hWnd) {
    auto* impl = reinterpret_cast<WindowImpl*>(hWnd);
    return impl != nullptr && Live().count(impl) != 0 ? impl : nullptr;
}

WindowImpl* ImplOf(const CWnd* wnd) {
    return wnd == nullptr ? nullptr : ToImpl(wnd->m_hWnd);
}

// Called for every window registered, not only the first.
void Register(WindowImpl* impl) {
    WatchForWakeUps();
    Live().insert(impl);
}

void Unregister(WindowImpl* impl) {
    Live().erase(impl);
}

WindowImpl* FindChild(WindowImpl* parent, int id) {
    if (parent == nullptr) {
        return nullptr;
    }
    // Searches only direct children; with duplicate ids the child created first wins.
    for (const auto& child : parent->children) {
        if (child->id == id) {
            return child.get();
        }
    }
    return nullptr;
}

namespace {

// True while this window or any descendant is inside a message or a paint event.
bool HandlingMessage(const WindowImpl* impl) {
    if (!impl->messages.empty() || impl->painting) {
        return true;
    }
    return std::any_of(impl->children.begin(), impl->children.end(),
                       [](const auto& child) { return HandlingMessage(child.get()); });
}

void DestroyWidget(QWidget* widget, bool busy) {
    if (widget == nullptr) {
        return;
    }
    if (busy) {
        // A widget may be destroyed from inside its own event handling (a button whose
        // click closes its dialog): it goes once that handling is over.
        widget->hide();
        widget->deleteLater();
    } else {
        delete widget;
    }
}

} // namespace

void DestroyWindowTree(WindowImpl* impl) {
    // Taken before WM_DESTROY, whose own entry on the message stack would otherwise make every
    // window look busy.
    const bool busy = HandlingMessage(impl);
    // The window hears WM_DESTROY before its children, as the program expects.
    SendToWindow(impl, WM_DESTROY, 0, 0);
    // ToImpl only looks the address up in the live set, so this test holds even when the handler
    // has already freed impl.
    if (ToImpl(ToHandle(impl)) == nullptr) {
        return; // its handler destroyed it already
    }
    // Each call erases that child from this vector, so the loop ends; children go last-created
    // first.
    while (!impl->children.empty()) {
        DestroyWindowTree(impl->children.back().get());
    }
    // Clearing the timers before anything else keeps WM_TIMER from reaching a window that is half
    // gone.
    impl->timers.clear();
    Unregister(impl);
    DetachObjects(impl);
    if (auto* host = dynamic_cast<HostWidget*>(impl->widget.data())) {
        host->Forget();
    }
    DestroyWidget(impl->widget.data(), busy);
    // A child is freed by erasing its owning pointer from the parent's list; a top-level window is
    // owned by nobody and is deleted here.
    if (impl->parent != nullptr) {
        auto& siblings = impl->parent->children;
        siblings.erase(std::find_if(siblings.begin(), siblings.end(),
                                    [impl](const auto& child) { return child.get() == impl; }));
    } else {
        delete impl;
    }
}

LRESULT SendToWindow(WindowImpl* impl, UINT message, WPARAM wParam, LPARAM lParam) {
    // Pushed so that CWnd::Default can replay the message; popped only if the window survived,
    // since a handler that destroyed it also freed this vector.
    impl->messages.push_back({message, wParam, lParam});
    const LRESULT result = impl->permanent != nullptr
                               ? impl->permanent->WindowProc(message, wParam, lParam)
                               : DefaultProc(impl, message, wParam, lParam);
    if (ToImpl(ToHandle(impl)) != nullptr) {
        impl->messages.pop_back();
    }
    return result;
}

void NotifyParent(WindowImpl* control, WORD code) {
    if (control->parent != nullptr) {
        // wParam packs id and code: id 1001 with BN_CLICKED (0) gives 1001; a control without a
        // parent notifies nobody.
        SendToWindow(control->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(control->id), code),
                     reinterpret_cast<LPARAM>(ToHandle(control)));
    }
}

} // namespace window_detail
