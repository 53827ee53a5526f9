// Message retrieval for loops that the program runs itself. PeekMessage and GetMessage
// also handle the window system's pending events and answer the calls that other threads
// make on this thread's windows, so such a loop keeps every window alive.
#pragma once

#include "platform/win_types.h"
#include "platform/window/geometry.h"
#include "platform/window/window_styles.h"

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
using LPMSG = MSG*;

// TRUE when a posted message waits (PM_REMOVE takes it). Never blocks.
BOOL PeekMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);
// Waits for a posted message and takes it; FALSE when it is WM_QUIT.
BOOL GetMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
BOOL TranslateMessage(const MSG* lpMsg);
// Hands the message to its window; a message without a window (WM_QUIT) does nothing.
LRESULT DispatchMessage(const MSG* lpMsg);
void PostQuitMessage(int nExitCode);
DWORD GetTickCount();
