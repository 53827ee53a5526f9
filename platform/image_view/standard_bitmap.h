// Pictures whose samples are not 8 bits per channel, brought to the standard bitmap that
// the conversion's working copies are made from and that a view shows for them.
#pragma once

#include <FreeImage.h>

namespace image_view {

// A new bitmap (FIT_BITMAP) with dib's pixels at 8 bits per channel, which the caller
// frees: 8-bit grey from one-channel integer samples, 24 or 32 bits from 16-bit RGB or
// RGBA, 24 bits from float samples through the image library's Drago tone mapping. Float
// samples that are not finite are first taken as finite ones of the same picture: NaN as
// 0, +Inf as the largest finite sample of any colour channel, -Inf as the smallest (0 when
// none is finite); dib itself is left as it is. Null for a type with no such mapping
// (complex samples; a standard bitmap needs none) and when the mapping fails.
FIBITMAP* MakeStandardBitmap(FIBITMAP* dib);

} // namespace image_view
