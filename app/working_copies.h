// The conversion's two working copies of the input image, each made straight from it:
// the same images as a whole-image copy converted in place, without the copy. Copies of a
// 24 or 32-bit input keep their pixels in memory of their own, so that the next
// conversion of a picture of the same size can fill them again.
#pragma once

#include "platform/fip_win_image.h"
#include "platform/gdi/pixel_memory.h"

#include <memory>

struct WorkingCopies {
    // The pixels that grey and color show, when they were made to be filled again; the
    // images only borrow them, so these are freed last.
    pixel_memory::Buffer greyBits;
    pixel_memory::Buffer colorBits;
    std::size_t greyBytes = 0;
    std::size_t colorBytes = 0;

    std::unique_ptr<fipWinImage> grey;  // 8 bits per pixel
    std::unique_ptr<fipWinImage> color; // 32 bits per pixel

    // False when the input could not be converted to either.
    bool IsComplete() const { return grey && color && grey->isValid() && color->isValid(); }
    // True for copies that can be filled again from a true-colour input of that size.
    bool Fits(unsigned width, unsigned height) const;
};

// True for a 24 or 32-bit input, whose copies are filled row by row into memory of their
// own and so can reuse it; other inputs go through the image library's conversions.
bool HasTrueColour(const fipWinImage& input);

// Blank copies of width x height in memory of their own, not yet touched; incomplete when
// there is no memory.
WorkingCopies MakeBlankWorkingCopies(unsigned width, unsigned height);

// Large 24-bit inputs are converted in bands of rows on several threads. The rows of a
// true-colour input go into spare when it fits, else into new copies; spare is freed.
WorkingCopies MakeWorkingCopies(const fipWinImage& input, WorkingCopies spare = {});
