// An image's rows from the top down, read in place. The image library stores them
// bottom-up, so the top row is the last one stored and each row down lies one scan width
// lower in memory: the pitch is negative.
#pragma once

#include "platform/win_types.h"

class fipImage;

struct TopDownRows {
    const BYTE* pTop = nullptr; // null when there is no image of the depth
    int nPitch = 0;             // bytes from one row to the next one down
    int nWidth = 0;
    int nHeight = 0;
};

// The rows of an image of bitsPerPixel bits; a null top row for another depth.
TopDownRows ReadTopDown(const fipImage* pImage, unsigned bitsPerPixel);
