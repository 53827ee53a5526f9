#include "app/tip_logic.h"

bool PointInRect(const RECT& rect, POINT pt) {
    return rect.left <= pt.x && pt.x < rect.right && rect.top <= pt.y && pt.y < rect.bottom;
}

RECT PlaceTipRect(int x, int y, int w, int h, const RECT& parentScreen) {
    RECT rect{x - 2, y - 2, x + w + 2, y + h + 2};
    const int width = w + 4;
    const int height = h + 4;
    // The two flips are independent; nothing keeps the tip inside the left or top edge.
    if (rect.right >= parentScreen.right) {
        rect.right = rect.left;
        rect.left -= width;
    }
    if (rect.bottom >= parentScreen.bottom) {
        rect.bottom = rect.top;
        rect.top -= height;
    }
    return rect;
}

bool IsPointerMove(const std::optional<POINT>& lastTip, POINT pt) {
    return !lastTip || lastTip->x != pt.x || lastTip->y != pt.y;
}
