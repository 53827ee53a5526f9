// A memory device context compatible with the screen; the screen's own context is
// released again as soon as the memory context exists.
#pragma once

#include "platform/gdi/gdi.h"

inline HDC CreateScreenCompatibleDC() {
    HDC hScreenDC = GetDC(nullptr);
    HDC hDC = CreateCompatibleDC(hScreenDC);
    ReleaseDC(nullptr, hScreenDC);
    return hDC;
}
