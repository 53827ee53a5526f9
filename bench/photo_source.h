// A large photograph for the benchmarks, made by rescaling a test picture.
#pragma once

#include <FreeImagePlus.h>

#include <string>

// The test picture at path, rescaled to width x height with a bicubic filter, 24 bits.
inline fipImage MakePhoto(const std::string& path, unsigned width, unsigned height) {
    fipImage photo;
    if (photo.load(path.c_str()) && photo.convertTo24Bits()) {
        photo.rescale(width, height, FILTER_BICUBIC);
    }
    return photo;
}

inline std::string SourcePicture() {
    return std::string(GC_SOURCE_DIR) + "/tests/data/coffee.png";
}
