#include "app/true_colour_rows.h"

#include <algorithm>
#include <cstdint>

namespace true_colour_rows {
namespace {

constexpr unsigned kBlock = 64;

// Rec. 709 luma rounded as the image library rounds it: single-precision products summed
// red, green, blue, plus one half, then cut to a byte. Any other order or precision gives
// other greys for some colours.
inline BYTE Grey(int32_t red, int32_t green, int32_t blue) {
    const float luma = 0.2126F * static_cast<float>(red) + 0.7152F * static_cast<float>(green) +
                       0.0722F * static_cast<float>(blue);
    return static_cast<BYTE>(static_cast<int32_t>(luma + 0.5F));
}

// A block of pixels is first spread into one array per channel, so that the compiler
// turns the arithmetic into vector operations, several pixels at a time.
template <unsigned kBytes> void ToGreyFixed(const BYTE* source, unsigned width, BYTE* target) {
    alignas(64) int32_t red[kBlock], green[kBlock], blue[kBlock];
    for (unsigned start = 0; start < width; start += kBlock) {
        const unsigned count = std::min(kBlock, width - start);
        const BYTE* pixel = source + kBytes * start;
        for (unsigned i = 0; i < count; ++i, pixel += kBytes) {
            red[i] = pixel[FI_RGBA_RED];
            green[i] = pixel[FI_RGBA_GREEN];
            blue[i] = pixel[FI_RGBA_BLUE];
        }
        BYTE* out = target + start;
        for (unsigned i = 0; i < count; ++i) {
            out[i] = Grey(red[i], green[i], blue[i]);
        }
    }
}

} // namespace

void ToGrey(const BYTE* source, unsigned sourceBytes, unsigned width, BYTE* target) {
    if (sourceBytes == 4) {
        ToGreyFixed<4>(source, width, target);
    } else {
        ToGreyFixed<3>(source, width, target);
    }
}

void To32Bits(const BYTE* source, unsigned width, BYTE* target) {
    for (unsigned x = 0; x < width; ++x, source += 3, target += 4) {
        target[FI_RGBA_BLUE] = source[FI_RGBA_BLUE];
        target[FI_RGBA_GREEN] = source[FI_RGBA_GREEN];
        target[FI_RGBA_RED] = source[FI_RGBA_RED];
        target[FI_RGBA_ALPHA] = 0xFF;
    }
}

} // namespace true_colour_rows
