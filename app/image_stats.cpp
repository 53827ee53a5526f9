#include "app/image_stats.h"

#include <cstdio>

std::string FormatImageStats(const char* path, int width, int height, int bitsPerPixel,
                             int magnification) {
    const char* shownPath = path != nullptr ? path : "";
    char line2[128];
    if (magnification == 1) {
        std::snprintf(line2, sizeof line2, "Dimensions: (%d,%d)", width, height);
    } else {
        // A magnification of 0 never comes from the commands; divide by 1 rather than crash.
        const int divisor = magnification != 0 ? magnification : 1;
        std::snprintf(line2, sizeof line2, "Dimensions: (%d,%d) (Magnified %dX to %d,%d)",
                      width / divisor, height / divisor, magnification, width, height);
    }
    char line3[64];
    std::snprintf(line3, sizeof line3, "BitsPerPixel: %d", bitsPerPixel);
    // The path is data: it is appended, never formatted.
    return std::string(shownPath) + "\r\n" + line2 + "\r\n" + line3;
}
