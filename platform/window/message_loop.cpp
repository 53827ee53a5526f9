// Posted messages and the retrieval functions of the program's own loops.
#include "platform/window/message_loop.h"

#include "platform/window/ui_thread.h"
#include "platform/window/wnd.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include <chrono>
#include <deque>
#include <mutex>

using namespace window_detail;

namespace {

struct PostedQueue {
    std::mutex mutex;
    std::deque<MSG> messages;
};

PostedQueue& Posted() {
    static PostedQueue queue;
    return queue;
}

bool TakePosted(MSG* msg, bool remove) {
    PostedQueue& queue = Posted();
    std::lock_guard lock(queue.mutex);
    if (queue.messages.empty()) {
        return false;
    }
    *msg = queue.messages.front();
    if (remove) {
        queue.messages.pop_front();
    }
    return true;
}

void Post(const MSG& msg) {
    PostedQueue& queue = Posted();
    {
        std::lock_guard lock(queue.mutex);
        queue.messages.push_back(msg);
    }
    WakeUiThread();
}

// The longest an idle PeekMessage waits before it returns.
constexpr int kIdleWaitMs = 1;

// Handles the events that wait; false when there were none.
bool ProcessPendingEvents() {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (dispatcher == nullptr) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return true;
    }
    return dispatcher->processEvents(QEventLoop::AllEvents);
}

} // namespace

namespace window_detail {

// Outside the program's own loops posted messages go to their windows at once; a quit
// message there has nothing to end and is dropped.
void DispatchPostedMessages() {
    MSG msg{};
    while (DialogKeysActive() && TakePosted(&msg, true)) {
        DispatchMessage(&msg);
    }
}

} // namespace window_detail

BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsWindow(hWnd)) {
        return FALSE;
    }
    Post(MSG{hWnd, message, wParam, lParam, GetTickCount(), POINT{0, 0}});
    return TRUE;
}

void PostQuitMessage(int nExitCode) {
    Post(MSG{nullptr, WM_QUIT, static_cast<WPARAM>(nExitCode), 0, GetTickCount(), POINT{0, 0}});
}

BOOL PeekMessage(LPMSG lpMsg, HWND, UINT, UINT, UINT wRemoveMsg) {
    const LoopScope scope(LoopKind::Raw);
    // Calls sent from other threads come first, as on Windows: their callers wait, while
    // painting and input can follow.
    AnswerSentCalls();
    const bool handledEvents = ProcessPendingEvents();
    AnswerSentCalls();
    MSG msg{};
    if (!TakePosted(&msg, (wRemoveMsg & PM_REMOVE) != 0)) {
        if (!handledEvents) {
            // An idle turn: rather than spin, wait a moment for the next call, message or
            // worker's end, which wake this thread; other events wait no longer than this.
            WaitForWake(kIdleWaitMs);
        }
        return FALSE;
    }
    if (lpMsg != nullptr) {
        *lpMsg = msg;
    }
    return TRUE;
}

BOOL GetMessage(LPMSG lpMsg, HWND, UINT, UINT) {
    const LoopScope scope(LoopKind::Raw);
    MSG msg{};
    for (;;) {
        AnswerSentCalls();
        if (TakePosted(&msg, true)) {
            break;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    if (lpMsg != nullptr) {
        *lpMsg = msg;
    }
    return msg.message == WM_QUIT ? FALSE : TRUE;
}

BOOL TranslateMessage(const MSG*) {
    return FALSE;
}

LRESULT DispatchMessage(const MSG* lpMsg) {
    if (lpMsg == nullptr || lpMsg->hwnd == nullptr) {
        return 0;
    }
    return SendMessage(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

DWORD GetTickCount() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}
