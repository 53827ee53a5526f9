// The text of the statistics box for the input image.
#pragma once

#include <string>

// Path, size and bits per pixel; with a magnification other than 1 the second line also
// gives the size before magnifying, worked out from the current size.
std::string FormatImageStats(const char* path, int width, int height, int bitsPerPixel,
                             int magnification);
