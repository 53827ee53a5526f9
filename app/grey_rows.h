// Rows of 24 or 32-bit pixels turned into 8-bit grey exactly as the image library's
// greyscale conversion does, but several pixels at a time.
#pragma once

#include <FreeImage.h>

namespace grey_rows {

// width pixels of sourceBytes (3 or 4) bytes each, blue first, to width grey bytes.
void ToGrey(const BYTE* source, unsigned sourceBytes, unsigned width, BYTE* target);

} // namespace grey_rows
