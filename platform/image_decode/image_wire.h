// The decoding helper's answer: a fixed header, the palette and the pixel rows, and
// nothing else from the file. The reader trusts none of it.
#pragma once

#include <FreeImagePlus.h>

#include <cstdint>
#include <functional>

#include "platform/image_decode/byte_source.h"

namespace image_decode {

inline constexpr std::uint32_t kWireMagic = 0x49444347; // "GCDI" in file order
inline constexpr std::uint16_t kWireVersion = 1;

// Host byte order: both ends are the same build on the same machine.
struct WireHeader {
    std::uint32_t magic;
    std::uint16_t version;
    std::uint16_t headerSize;
    std::uint32_t imageType; // FREE_IMAGE_TYPE
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t bitsPerPixel;
    std::uint32_t paletteEntries; // RGBQUADs that follow the header
    std::uint32_t redMask;        // 16-bit pictures only, else 0
    std::uint32_t greenMask;
    std::uint32_t blueMask;
    std::uint32_t rowBytes;   // bytes of one pixel row as sent, without padding
    std::uint32_t reserved;   // 0
    std::uint64_t pixelBytes; // rowBytes * height, rows bottom-up
};
static_assert(sizeof(WireHeader) == 56);

// The header that describes dib, which may hold only a header; false when dib is of a
// kind the answer cannot carry.
bool DescribeImage(FIBITMAP* dib, WireHeader& header);

// Whether header is consistent in itself and within maxPixels.
bool IsValidHeader(const WireHeader& header, std::uint64_t maxPixels);

// Writes the whole answer for dib to fd. False when dib cannot be described or the
// write fails.
bool WriteImage(int fd, FIBITMAP* dib);

// The answer in two steps, so that the reader can prepare the picture while the file is
// still being decoded: the header first (from a header-only load), then the palette and
// rows of dib, which must match the header sent.
bool WriteHeader(int fd, const WireHeader& header);
bool WriteBody(int fd, FIBITMAP* dib, const WireHeader& sentHeader);

// Reads one answer from source into image. Every size is checked against the header,
// the header against maxPixels, and the source must end right after the last row.
// onHeader, when given, learns the picture's size once the header is found valid.
// False, with image left empty, on anything else.
bool ReadImage(ByteSource& source, std::uint64_t maxPixels, fipImage& image,
               const std::function<void(const WireHeader&)>& onHeader = {});

} // namespace image_decode
