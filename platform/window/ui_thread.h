// Calls from other threads on the user-interface thread's windows run there and block the
// caller until done, as a sent message does. The user-interface thread answers them in
// every event loop: modal loops, PeekMessage and GetMessage.
#pragma once

#include <functional>
#include <type_traits>

namespace window_detail {

bool OnUiThread();
// Runs call on the user-interface thread and returns when it has run.
void RunOnUiThreadBlocking(const std::function<void()>& call);
// Runs the calls that other threads are waiting for; called by the loops.
void AnswerSentCalls();
// Has the user-interface thread's event loops watch for wake-ups; called there once a
// window exists.
void WatchForWakeUps();
// Wakes the user-interface thread to answer calls and posted messages, or to see that a
// worker has ended.
void WakeUiThread();
// Waits until WakeUiThread was called or timeoutMs have passed; returns at once when a
// wake-up is pending. Leaves the wake-up for the event loops to take.
void WaitForWake(int timeoutMs);
// Dispatches posted messages unless the program's own loop is to take them.
void DispatchPostedMessages();

template <class F> auto OnUi(F&& f) -> std::invoke_result_t<F&> {
    using Result = std::invoke_result_t<F&>;
    if (OnUiThread()) {
        return f();
    }
    if constexpr (std::is_void_v<Result>) {
        RunOnUiThreadBlocking([&] { f(); });
    } else {
        Result result{};
        RunOnUiThreadBlocking([&] { result = f(); });
        return result;
    }
}

// Kinds of loops that may run on the user-interface thread; dialog keys (Tab, Enter,
// Escape) work only while the innermost loop is not one of the program's own raw loops.
enum class LoopKind { Dialog, Raw };
class LoopScope {
public:
    explicit LoopScope(LoopKind kind);
    ~LoopScope();
    LoopScope(const LoopScope&) = delete;
    LoopScope& operator=(const LoopScope&) = delete;
};
bool DialogKeysActive();

} // namespace window_detail
