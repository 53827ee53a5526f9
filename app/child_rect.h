// Where a control's client area lies in its dialog.
#pragma once

#include "platform/window/wnd.h"

// The control's client rectangle (without border and scroll bars) in the dialog's client
// coordinates.
CRect ChildClientRect(const CWnd& dialog, const CWnd& control);
