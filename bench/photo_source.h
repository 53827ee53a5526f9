// A large photograph for the benchmarks, made by rescaling a test picture.
#pragma once

#include <FreeImagePlus.h>

// The test picture at path, rescaled to width x height with a bicubic filter, 24 bits.
inline fipImage MakePhoto(const char* path, unsigned width, unsigned height) {
    fipImage photo;
    if (photo.load(path) && photo.convertTo24Bits()) {
        photo.rescale(width, height, FILTER_BICUBIC);
    }
    return photo;
}

// Joined by the preprocessor: GCC 12 misreads a std::string concatenation inlined
// across files as an overflow.
inline constexpr char kSourcePicture[] = GC_SOURCE_DIR "/tests/data/coffee.png";
