// Worker threads: AfxBeginThread, thread objects and the exit-code poll.
#pragma once

#include "platform/win_types.h"
#include "platform/window/window_styles.h"

using AFX_THREADPROC = UINT (*)(LPVOID pParam);

class CWinThread {
public:
    CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam);
    CWinThread(const CWinThread&) = delete;
    CWinThread& operator=(const CWinThread&) = delete;
    // Waits for a thread that is still running (resuming it if it was never resumed).
    virtual ~CWinThread();

    // The thread's handle for ResumeThread and GetExitCodeThread; valid while the object
    // lives.
    HANDLE m_hThread = nullptr;
    // TRUE: the object deletes itself when the thread ends.
    BOOL m_bAutoDelete = TRUE;

    DWORD ResumeThread();

    struct State; // the layer's own bookkeeping behind m_hThread

private:
    friend CWinThread* AfxBeginThread(AFX_THREADPROC, LPVOID, int, UINT, DWORD, void*);
    BOOL Start(DWORD dwCreateFlags);
    State* m_state;
};

// Starts pfnThreadProc(pParam) on a new thread; with CREATE_SUSPENDED it waits for
// ResumeThread. Priority and stack size are left to the system. Null on failure.
CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam,
                           int nPriority = THREAD_PRIORITY_NORMAL, UINT nStackSize = 0,
                           DWORD dwCreateFlags = 0, void* lpSecurityAttrs = nullptr);

// Previous suspend count, or (DWORD)-1 for an unknown handle.
DWORD ResumeThread(HANDLE hThread);
// STILL_ACTIVE while the thread runs, then its procedure's result.
BOOL GetExitCodeThread(HANDLE hThread, DWORD* lpExitCode);
