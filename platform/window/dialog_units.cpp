// Dialog font and dialog-unit conversion.
#include "platform/window/dialog_units.h"

#include <QFontDatabase>
#include <QFontMetrics>

#include <cstring>

namespace window_detail {

namespace {

// Rounds a * b / c to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c) {
    // The product is formed in 64 bits so large operands do not overflow. Halves round away from
    // zero: 3 * 6 / 4 gives (18 + 2) / 4 = 5, and -3 * 6 / 4 gives -5.
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

} // namespace

QFont DialogFont(const char* faceName, int pointSize) {
    const bool standIn = faceName == nullptr || std::strcmp(faceName, "MS Sans Serif") == 0 ||
                         std::strcmp(faceName, "MS Shell Dlg") == 0;
    QFont font = standIn ? QFontDatabase::systemFont(QFontDatabase::GeneralFont)
                         : QFont(QString::fromUtf8(faceName));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(pointSize > 0 ? pointSize : 8);
    return font;
}

DialogUnits::DialogUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The average letter width is halved and rounded up. A 312-pixel alphabet gives 12, then baseX
    // (12 + 1) / 2 = 6, so 4 horizontal units are 6 pixels.
    baseX = (letters / 26 + 1) / 2;
    baseY = metrics.height();
}

int DialogUnits::ToPixelsX(int units) const {
    return MulDiv(units, baseX, 4);
}

int DialogUnits::ToPixelsY(int units) const {
    // Eight vertical units make one font height. With baseY 13, 14 units give (182 + 4) / 8 = 23
    // pixels.
    return MulDiv(units, baseY, 8);
}

QRect DialogUnits::ToPixels(int x, int y, int cx, int cy) const {
    return QRect(ToPixelsX(x), ToPixelsY(y), ToPixelsX(cx), ToPixelsY(cy));
}

} // namespace window_detail
