// The sizes that a picture file claims in its headers, read without the image library, for
// the formats whose readers allocate the picture before anything can judge its size: they
// have no header-only load, or one that allocates as much as the decode.
#pragma once

#include <FreeImage.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace image_decode {

struct ClaimedSize {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    // The fewest bits per pixel that the decoded picture can have; 0 for a canvas that the
    // reader does not allocate as such (only its pixels count).
    std::uint64_t bitsPerPixel = 0;
};

// Every size that file, of format fif, claims, read from its start: none for the formats
// without a reader here, and none beyond where the headers stop making sense (the decoder
// fails on those itself).
std::vector<ClaimedSize> ClaimedSizes(FREE_IMAGE_FORMAT fif, std::FILE* file);

// GIF: the logical screen and every image.
std::vector<ClaimedSize> GifSizes(std::FILE* file);

// MNG: the frame, and every embedded PNG and JNG picture. IFF: the bitmap header.
std::vector<ClaimedSize> MngSizes(std::FILE* file);
std::vector<ClaimedSize> IffSizes(std::FILE* file);

// OpenEXR: the data window.
std::vector<ClaimedSize> OpenExrSizes(std::FILE* file);

// JPEG 2000: the first component of the code stream, bare or in JP2 boxes.
std::vector<ClaimedSize> Jpeg2000Sizes(std::FILE* file);

// PICT: the frame and the first bitmap.
std::vector<ClaimedSize> PictSizes(std::FILE* file);

} // namespace image_decode
