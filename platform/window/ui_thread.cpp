// The queue of calls that other threads make on the user-interface thread's windows.
#include "platform/window/ui_thread.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace window_detail {

namespace {

// How often a caller looks for its answer, yielding in between, before it sleeps.
constexpr int kAnswerSpins = 200;

struct SentCall {
    const std::function<void()>* call;
    std::atomic<bool> done{false};
};

// The calls waiting for the user-interface thread; the callers wait on doneSignal.
struct SentCallQueue {
    std::mutex mutex;
    std::condition_variable doneSignal;
    std::deque<SentCall*> waiting;
};

SentCallQueue& Queue() {
    static SentCallQueue queue;
    return queue;
}

// The user-interface thread is woken through an event counter that its event loops watch;
// other threads then touch nothing of Qt's.
int WakeCounter() {
    static const int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    return fd;
}

void OnWake() {
    std::uint64_t count = 0;
    while (read(WakeCounter(), &count, sizeof count) > 0) {
    }
    AnswerSentCalls();
    DispatchPostedMessages();
}

std::vector<LoopKind>& Loops() {
    static std::vector<LoopKind> loops; // user-interface thread only
    return loops;
}

} // namespace

bool OnUiThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app == nullptr || QThread::currentThread() == app->thread();
}

void RunOnUiThreadBlocking(const std::function<void()>& call) {
    SentCallQueue& queue = Queue();
    SentCall sent{&call};
    {
        std::lock_guard lock(queue.mutex);
        queue.waiting.push_back(&sent);
    }
    WakeUiThread();
    // A busy user-interface thread answers within microseconds, sooner than this thread
    // could be put to sleep and woken again; so look for the answer a while first.
    for (int spin = 0; spin < kAnswerSpins; ++spin) {
        if (sent.done.load(std::memory_order_acquire)) {
            return;
        }
        std::this_thread::yield();
    }
    std::unique_lock lock(queue.mutex);
    queue.doneSignal.wait(lock, [&] { return sent.done.load(std::memory_order_acquire); });
}

void WatchForWakeUps() {
    static QSocketNotifier* notifier = nullptr; // user-interface thread only
    if (notifier == nullptr && WakeCounter() >= 0 && QCoreApplication::instance() != nullptr) {
        notifier =
            new QSocketNotifier(WakeCounter(), QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { OnWake(); });
    }
}

void WakeUiThread() {
    // Whichever loop the user-interface thread runs wakes up and answers.
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(WakeCounter(), &one, sizeof one);
}

void WaitForWake(int timeoutMs) {
    pollfd wake{WakeCounter(), POLLIN, 0};
    if (wake.fd >= 0) {
        poll(&wake, 1, timeoutMs);
    }
}

void AnswerSentCalls() {
    SentCallQueue& queue = Queue();
    for (;;) {
        SentCall* sent = nullptr;
        {
            std::lock_guard lock(queue.mutex);
            if (queue.waiting.empty()) {
                return;
            }
            sent = queue.waiting.front();
            queue.waiting.pop_front();
        }
        (*sent->call)();
        {
            std::lock_guard lock(queue.mutex);
            sent->done.store(true, std::memory_order_release);
        }
        queue.doneSignal.notify_all();
    }
}

LoopScope::LoopScope(LoopKind kind) {
    Loops().push_back(kind);
}

LoopScope::~LoopScope() {
    Loops().pop_back();
}

bool DialogKeysActive() {
    return Loops().empty() || Loops().back() == LoopKind::Dialog;
}

} // namespace window_detail
