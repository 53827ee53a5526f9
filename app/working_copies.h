// The conversion's two working copies of the input image, each made straight from it:
// the same images as a whole-image copy converted in place, without the copy.
#pragma once

#include "platform/fip_win_image.h"

#include <memory>

struct WorkingCopies {
    std::unique_ptr<fipWinImage> grey;  // 8 bits per pixel
    std::unique_ptr<fipWinImage> color; // 32 bits per pixel

    // False when the input could not be converted to either.
    bool IsComplete() const { return grey->isValid() && color->isValid(); }
};

// Large 24-bit inputs are converted in bands of rows on several threads.
WorkingCopies MakeWorkingCopies(const fipWinImage& input);
