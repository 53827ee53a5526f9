// Icon and cursor objects behind HICON and HCURSOR handles.
#pragma once

#include "platform/win_types.h"

#include <QImage>

#include <vector>

namespace window_detail {

struct IconObject {
    std::vector<QImage> images; // an icon's pictures, largest first
    int cursorShape = -1;       // a system cursor's Qt::CursorShape, else -1
};

IconObject* ToIcon(HICON hIcon);
HICON ToHandle(IconObject* icon);
// The shared icon of a resource, loaded once; null when the resource has no picture.
HICON SharedIcon(int id);
// The picture of the given size or else the nearest.
QImage IconImageOfSize(HICON hIcon, int size);
QImage LargestIconImage(int id);

} // namespace window_detail
