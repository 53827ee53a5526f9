// Pictures whose samples are not 8 bits per channel, brought to a standard bitmap from
// which the conversion's working copies can be made.
#pragma once

#include <FreeImage.h>

// A new bitmap (FIT_BITMAP) with dib's pixels at 8 bits per channel, which the caller
// frees: 8-bit grey from one-channel integer samples, 24 or 32 bits from 16-bit RGB or
// RGBA, 24 bits from float samples through the image library's Drago tone mapping. Null
// for a type with no such mapping (complex samples; a standard bitmap needs none) and when
// the mapping fails.
FIBITMAP* MakeStandardBitmap(FIBITMAP* dib);
