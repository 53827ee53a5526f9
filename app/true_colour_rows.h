// Rows of 24 or 32-bit pixels converted exactly as the image library's conversions do,
// but several pixels at a time.
#pragma once

#include <FreeImage.h>

namespace true_colour_rows {

// width pixels of sourceBytes (3 or 4) bytes each, blue first, to width grey bytes.
void ToGrey(const BYTE* source, unsigned sourceBytes, unsigned width, BYTE* target);

// width 24-bit pixels to width 32-bit pixels, the fourth byte 0xFF.
void To32Bits(const BYTE* source, unsigned width, BYTE* target);

} // namespace true_colour_rows
