// Cursors, icons, system metrics and the pointer position.
#pragma once

#include "platform/win_types.h"
#include "platform/window/window_styles.h"

// System cursors with a null instance (IDC_APPSTARTING, IDC_ARROW, IDC_WAIT); shared,
// never destroyed.
HCURSOR LoadCursor(HINSTANCE hInstance, LPCSTR lpCursorName);
// Shows hCursor over the program's windows (null or the arrow: the normal cursor);
// returns the cursor shown before.
HCURSOR SetCursor(HCURSOR hCursor);
// The program's icon resource (MAKEINTRESOURCE(id)); shared, never destroyed.
HICON LoadIcon(HINSTANCE hInstance, LPCSTR lpIconName);
BOOL GetCursorPos(LPPOINT lpPoint);
BOOL SetCursorPos(int x, int y);
int GetSystemMetrics(int nIndex);
void OutputDebugString(LPCSTR lpOutputString);
