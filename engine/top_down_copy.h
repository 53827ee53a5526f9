// A copy of an image's pixels with its rows from the top down (the image library keeps
// them bottom-up), each row copied whole with its alignment bytes.
#pragma once

#include "platform/gdi/pixel_memory.h"
#include "platform/win_types.h"

class fipImage;

struct TopDownCopy {
    pixel_memory::Buffer pBits; // null when there is no image or no memory
    int nWidth = 0;
    int nHeight = 0;
    int nPitch = 0;
};

// The copy of an image of bitsPerPixel bits; null bits for another depth.
TopDownCopy CopyTopDown(const fipImage* pImage, unsigned bitsPerPixel);
