// The arithmetic of hover tips, free of windows: hit tests, placement of the tip
// window and whether a pointer message counts as a move.
#pragma once

#include "platform/win_types.h"

#include <optional>

// Left and top edges belong to the rectangle, right and bottom ones don't.
bool PointInRect(const RECT& rect, POINT pt);

// The tip window's screen rectangle for text of w by h pixels measured at the pointer
// (x, y): two pixels of margin all round, flipped to the left of and above the pointer
// when it would reach the right or bottom edge of the parent's client area (screen
// coordinates).
RECT PlaceTipRect(int x, int y, int w, int h, const RECT& parentScreen);

// A pointer message counts as a move unless it comes exactly where the last tip was shown.
bool IsPointerMove(const std::optional<POINT>& lastTip, POINT pt);
