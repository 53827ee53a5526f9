// A control's rectangle as fractions of the dialog's client area, so that every layout
// derives from the first one and rounding never accumulates.
#pragma once

#include "platform/win_types.h"

class LayoutRatio {
public:
    LayoutRatio() { Clear(); }

    void Clear();
    // Client and control rectangles in the dialog's client coordinates.
    void FromRects(const RECT& client, const RECT& control);
    // The control's rectangle for a client rectangle, rounded half up.
    void Apply(const RECT& client, RECT& out) const;

    float m_fTop;
    float m_fLeft;
    float m_fRight;
    float m_fBottom;
};

struct LayoutEntry {
    int m_nID = 0;
    LayoutRatio m_Ratio;
};
