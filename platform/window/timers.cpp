// Window timers with callback procedures. A timer keeps firing until it is killed;
// setting a running id again restarts it with the new period.
#include "platform/window/message_loop.h"
#include "platform/window/ui_thread.h"
#include "platform/window/window_impl.h"
#include "platform/window/wnd.h"

#include <QTimer>

using namespace window_detail;

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
    return OnUi([&]() -> UINT_PTR {
        WindowImpl* impl = ToImpl(hWnd);
        if (impl == nullptr) {
            return 0;
        }
        std::unique_ptr<QTimer>& timer = impl->timers[nIDEvent];
        if (!timer) {
            timer = std::make_unique<QTimer>();
        }
        timer->disconnect();
        QObject::connect(timer.get(), &QTimer::timeout, timer.get(),
                         [impl, hWnd, nIDEvent, lpTimerFunc] {
                             if (lpTimerFunc != nullptr) {
                                 lpTimerFunc(hWnd, WM_TIMER, nIDEvent, GetTickCount());
                             } else {
                                 SendToWindow(impl, WM_TIMER, nIDEvent, 0);
                             }
                         });
        timer->start(static_cast<int>(uElapse));
        return nIDEvent;
    });
}

BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
    return OnUi([&]() -> BOOL {
        WindowImpl* impl = ToImpl(hWnd);
        if (impl == nullptr) {
            return FALSE;
        }
        auto found = impl->timers.find(uIDEvent);
        if (found == impl->timers.end() || !found->second->isActive()) {
            return FALSE;
        }
        // Stopped, not deleted: a procedure may kill its own timer while it fires.
        found->second->stop();
        return TRUE;
    });
}
