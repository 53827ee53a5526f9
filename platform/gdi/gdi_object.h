// Owners of drawing objects: each deletes the object it holds when it goes away.
#pragma once

#include "platform/gdi/gdi.h"

class CGdiObject {
public:
    CGdiObject() = default;
    virtual ~CGdiObject() { DeleteObject(); }
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    // Takes ownership of hObject; fails on a null handle or while another is held.
    BOOL Attach(HGDIOBJ hObject) {
        if (hObject == nullptr || m_hObject != nullptr) {
            return FALSE;
        }
        m_hObject = hObject;
        return TRUE;
    }

    HGDIOBJ Detach() {
        HGDIOBJ hObject = m_hObject;
        m_hObject = nullptr;
        return hObject;
    }

    BOOL DeleteObject() {
        if (m_hObject == nullptr) {
            return FALSE;
        }
        return ::DeleteObject(Detach());
    }

    HGDIOBJ GetSafeHandle() const { return m_hObject; }

    HGDIOBJ m_hObject = nullptr;
};

class CFont : public CGdiObject {
public:
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
};
