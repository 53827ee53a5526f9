// Shows the app-starting cursor for as long as it lives and then the cursor shown before,
// so every way out of a command restores it.
#pragma once

#include "platform/window/system.h"

class CBusyCursor {
public:
    CBusyCursor() : m_hPrevious(SetCursor(LoadCursor(nullptr, IDC_APPSTARTING))) {}
    ~CBusyCursor() { SetCursor(m_hPrevious); }
    CBusyCursor(const CBusyCursor&) = delete;
    CBusyCursor& operator=(const CBusyCursor&) = delete;

private:
    HCURSOR m_hPrevious;
};
