/*
 * Turns horizontal scroll messages into slider positions, and slider positions into the text of
 * the threshold box.
 */
#include "app/slider_step.h"

#include "platform/window/window_styles.h"

#include <cstdio>

std::optional<int> ScrollTarget(UINT nSBCode, UINT nPos, int current) {
    int target = 0;
    switch (nSBCode) {
    case SB_LINELEFT:
    case SB_PAGELEFT:
        target = current - 1;
        break;
    case SB_LINERIGHT:
    case SB_PAGERIGHT:
        target = current + 1;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        target = static_cast<int>(nPos);
        break;
    default:
        return std::nullopt;
    }
    if (target < 0) {
        return std::nullopt;
    }
    return target;
}

void FormatThreshold(int position, char* buffer, int size) {
    // The position counts hundredths and is printed with three decimals: position 75 gives 0.75
    // and the text "0.750".
    std::snprintf(buffer, static_cast<size_t>(size), "%0.03f",
                  static_cast<double>(static_cast<float>(position) * 0.01f));
}
