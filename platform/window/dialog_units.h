// Dialog units: a quarter of the dialog font's average character width across, an eighth
// of its height down.
#pragma once

#include <QFont>
#include <QRect>

namespace window_detail {

// The font a template names; "MS Sans Serif" and "MS Shell Dlg" stand for the platform's
// sans-serif user-interface font.
QFont DialogFont(const char* faceName, int pointSize);

struct DialogUnits {
    explicit DialogUnits(const QFont& font);
    int ToPixelsX(int units) const;
    int ToPixelsY(int units) const;
    QRect ToPixels(int x, int y, int cx, int cy) const;

    int baseX; // average character width in pixels
    int baseY; // character height in pixels
};

} // namespace window_detail
