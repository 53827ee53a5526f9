// Point and rectangle objects in the shape that handlers receive and pass on.
#pragma once

#include "platform/win_types.h"

// A POINT that starts at (0, 0) and converts to and from the plain struct.
class CPoint : public POINT {
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int initX, int initY) : POINT{initX, initY} {}
    CPoint(POINT pt) : POINT(pt) {}

    bool operator==(const CPoint& other) const { return x == other.x && y == other.y; }
    // The implicit pointer conversion lets a CPoint be passed straight to a function that fills an
    // LPPOINT.
    operator LPPOINT() { return this; }
};

class CRect : public RECT {
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& rc) : RECT(rc) {}

    // No normalising is done, so a rectangle whose right edge lies left of its left edge has a
    // negative width.
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    // The rectangle is half-open: CRect(0, 0, 10, 10) contains (0, 0) but not (10, 10).
    bool PtInRect(POINT pt) const {
        return pt.x >= left && pt.x < right && pt.y >= top && pt.y < bottom;
    }
    bool operator==(const CRect& other) const {
        return left == other.left && top == other.top && right == other.right &&
               bottom == other.bottom;
    }
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
};
