// Worker threads that may start suspended, with an exit code that others poll.
#include "platform/window/thread.h"

#include "platform/window/ui_thread.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_set>

// Shared by the thread object and its running thread. The handle given out is a pointer to this
// record.
struct CWinThread::State {
    State(AFX_THREADPROC threadProc, LPVOID threadParam, CWinThread* thread)
        : proc(threadProc), param(threadParam), owner(thread) {}

    AFX_THREADPROC proc;
    LPVOID param;
    CWinThread* owner;
    // Guards suspendCount and the wait on resumed.
    std::mutex mutex;
    std::condition_variable resumed;
    DWORD suspendCount = 0;
    // Atomic, because GetExitCodeThread reads it without taking mutex.
    std::atomic<DWORD> exitCode{STILL_ACTIVE};
    std::thread thread;
};

namespace {

// The handles of thread objects that exist, so a stale handle is refused.
struct HandleTable {
    std::mutex mutex;
    std::unordered_set<HANDLE> live;
};

HandleTable& Handles() {
    static HandleTable table;
    return table;
}

// f runs while the table lock is held, so the destructor, which erases the handle under the same
// lock before it deletes anything, cannot free the state while f uses it. f must not take the
// table lock itself. An unknown handle passes null to f.
template <class F> auto WithLiveState(HANDLE hThread, F&& f) -> decltype(f(nullptr)) {
    HandleTable& table = Handles();
    std::lock_guard lock(table.mutex);
    if (table.live.count(hThread) == 0) {
        return f(nullptr);
    }
    return f(static_cast<CWinThread::State*>(hThread));
}

void Run(CWinThread::State* state) {
    bool autoDelete = false;
    {
        std::unique_lock lock(state->mutex);
        state->resumed.wait(lock, [state] { return state->suspendCount == 0; });
        // m_bAutoDelete is read only after resumption, so a thread started with CREATE_SUSPENDED
        // may have its flag changed before ResumeThread.
        autoDelete = state->owner->m_bAutoDelete != FALSE;
    }
    const UINT result = state->proc(state->param);
    if (autoDelete) {
        state->exitCode.store(result, std::memory_order_release);
        // Detached first because the destructor joins a joinable thread, and a thread cannot join
        // itself. After the delete the handle is gone, so GetExitCodeThread returns FALSE for it.
        state->thread.detach();
        delete state->owner;
    } else {
        state->exitCode.store(result, std::memory_order_release);
    }
    // A loop that waits for this thread's end sees it at once.
    window_detail::WakeUiThread();
}

} // namespace

// Registers the handle before any thread exists, so ResumeThread accepts it at once.
CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam)
    : m_state(new State(pfnThreadProc, pParam, this)) {
    m_hThread = m_state;
    std::lock_guard lock(Handles().mutex);
    Handles().live.insert(m_hThread);
}

// The handle is refused from here on. A thread still waiting is released by forcing its count to
// 0, and the join blocks until the procedure returns.
CWinThread::~CWinThread() {
    {
        std::lock_guard lock(Handles().mutex);
        Handles().live.erase(m_hThread);
    }
    if (m_state->thread.joinable()) {
        {
            std::lock_guard lock(m_state->mutex);
            m_state->suspendCount = 0;
        }
        m_state->resumed.notify_all();
        m_state->thread.join();
    }
    delete m_state;
}

BOOL CWinThread::Start(DWORD dwCreateFlags) {
    // Set before the thread is created, which orders it before Run reads it, so no lock is taken
    // here.
    m_state->suspendCount = (dwCreateFlags & CREATE_SUSPENDED) != 0 ? 1 : 0;
    try {
        // std::thread throws system_error when no thread can be made.
        m_state->thread = std::thread(Run, m_state);
    } catch (const std::system_error&) {
        return FALSE;
    }
    return TRUE;
}

DWORD CWinThread::ResumeThread() {
    return ::ResumeThread(m_hThread);
}

// Priority, stack size and security attributes are ignored. If Start fails, the delete finds no
// joinable thread and only frees the state.
CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int, UINT,
                           DWORD dwCreateFlags, void*) {
    if (pfnThreadProc == nullptr) {
        return nullptr;
    }
    auto* thread = new CWinThread(pfnThreadProc, pParam);
    if (!thread->Start(dwCreateFlags)) {
        delete thread;
        return nullptr;
    }
    return thread;
}

DWORD ResumeThread(HANDLE hThread) {
    return WithLiveState(hThread, [](CWinThread::State* state) -> DWORD {
        if (state == nullptr) {
            return static_cast<DWORD>(-1);
        }
        std::lock_guard lock(state->mutex);
        const DWORD previous = state->suspendCount;
        // A count already at 0 stays 0. For example, a thread created suspended returns 1 on the
        // first call and starts running, and every later call returns 0.
        if (state->suspendCount > 0 && --state->suspendCount == 0) {
            state->resumed.notify_all();
        }
        return previous;
    });
}

// FALSE for an unknown handle or a null lpExitCode.
BOOL GetExitCodeThread(HANDLE hThread, DWORD* lpExitCode) {
    return WithLiveState(hThread, [lpExitCode](CWinThread::State* state) -> BOOL {
        if (state == nullptr || lpExitCode == nullptr) {
            return FALSE;
        }
        *lpExitCode = state->exitCode.load(std::memory_order_acquire);
        return TRUE;
    });
}
