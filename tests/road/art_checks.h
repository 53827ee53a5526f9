// What a finished conversion should have left: checks on the grids and the art image.
#pragma once

#include "platform/fip_win_image.h"
#include "platform/win_types.h"

#include <FreeImagePlus.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Pixel (x, y) counted from the top, as 0x00BBGGRR.
inline DWORD PixelFromTop(const fipImage& image, unsigned x, unsigned y) {
    RGBQUAD c{};
    const_cast<fipImage&>(image).getPixelColor(x, image.getHeight() - 1 - y, &c);
    return RGB(c.rgbRed, c.rgbGreen, c.rgbBlue);
}

inline bool IsWhite(const fipImage& image) {
    for (unsigned y = 0; y < image.getHeight(); ++y) {
        for (unsigned x = 0; x < image.getWidth(); ++x) {
            if (PixelFromTop(image, x, y) != RGB(255, 255, 255)) {
                return false;
            }
        }
    }
    return true;
}

// Average colour of the block with top-left (x0, y0), as 0x00BBGGRR.
inline DWORD BlockAverage(const fipImage& image, unsigned x0, unsigned y0, unsigned w, unsigned h) {
    unsigned long sum[3] = {};
    for (unsigned y = y0; y < y0 + h; ++y) {
        for (unsigned x = x0; x < x0 + w; ++x) {
            const DWORD c = PixelFromTop(image, x, y);
            sum[0] += GetRValue(c);
            sum[1] += GetGValue(c);
            sum[2] += GetBValue(c);
        }
    }
    const unsigned long n = static_cast<unsigned long>(w) * h;
    return RGB(static_cast<BYTE>(sum[0] / n), static_cast<BYTE>(sum[1] / n),
               static_cast<BYTE>(sum[2] / n));
}

inline bool NearColor(DWORD a, DWORD b) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= 1 &&
           std::abs(GetGValue(a) - GetGValue(b)) <= 1 && std::abs(GetBValue(a) - GetBValue(b)) <= 1;
}

inline std::string GridText(const BYTE* grid, int cols, int rows) {
    return grid == nullptr ? std::string()
                           : std::string(reinterpret_cast<const char*>(grid),
                                         static_cast<std::size_t>(cols) * rows);
}

// The bytes of an image, to tell whether anything changed it.
inline std::vector<BYTE> PixelBytes(fipImage& image) {
    const std::size_t n = static_cast<std::size_t>(image.getScanWidth()) * image.getHeight();
    std::vector<BYTE> bytes(n);
    if (n > 0) {
        std::memcpy(bytes.data(), image.accessPixels(), n);
    }
    return bytes;
}
