// The conversion's two working copies of the input image, each made from it in one pass:
// the same images as a whole-image copy converted in place, without the copy.
#pragma once

#include "platform/fip_win_image.h"

#include <memory>

// 8 bits per pixel, grey; an empty image when the input cannot be converted.
std::unique_ptr<fipWinImage> MakeGreyCopy(const fipWinImage& input);

// 32 bits per pixel; an empty image when the input cannot be converted.
std::unique_ptr<fipWinImage> MakeColorCopy(const fipWinImage& input);
