// The decoding helper's answer, two messages on a socket: the picture's header as soon as
// it is known; then the picture message, the header again, where the rows start in the
// memory file and the palette, carrying that memory file, sealed, which holds the pixel
// rows. Nothing else from the file. The reader trusts none of it.
#pragma once

#include <FreeImage.h>

#include <cstddef>
#include <cstdint>

namespace image_decode {

inline constexpr std::uint32_t kWireMagic = 0x49444347; // "GCDI" in file order
inline constexpr std::uint16_t kWireVersion = 2;

// Host byte order: both ends are the same build on the same machine.
struct WireHeader {
    std::uint32_t magic;
    std::uint16_t version;
    std::uint16_t headerSize;
    std::uint32_t imageType; // FREE_IMAGE_TYPE
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t bitsPerPixel;
    std::uint32_t paletteEntries; // RGBQUADs at the end of the picture message
    std::uint32_t redMask;        // 16-bit pictures only, else 0
    std::uint32_t greenMask;
    std::uint32_t blueMask;
    std::uint32_t pitch;      // bytes from one row to the next: the library's own, padded to 4
    std::uint32_t reserved;   // 0
    std::uint64_t pixelBytes; // pitch * height, rows bottom-up
};
static_assert(sizeof(WireHeader) == 56);

// The picture message: this, then the palette's RGBQUADs.
struct WirePicture {
    WireHeader header;         // as in the header message
    std::uint64_t pixelOffset; // where the rows start in the memory file
};
static_assert(sizeof(WirePicture) == 64);

inline constexpr unsigned kMaxPaletteEntries = 256;
// The longest message the answer has: the picture message with a full palette.
inline constexpr std::size_t kMaxMessageBytes =
    sizeof(WirePicture) + kMaxPaletteEntries * sizeof(RGBQUAD);

// The memory file holds the rows at pixelOffset, a multiple of this as the image library's
// own rows are aligned, and at most kMaxMemorySlack bytes besides them (the library's
// header where the helper decoded straight into the file, and the rest of the last page).
inline constexpr std::uint64_t kRowAlignment = 16;
inline constexpr std::uint64_t kMaxMemorySlack = 64 * 1024;

// The header that describes dib, which may hold only a header; false when dib is of a
// kind the answer cannot carry.
bool DescribeImage(FIBITMAP* dib, WireHeader& header);

// Whether header is consistent in itself and within maxPixels.
bool IsValidHeader(const WireHeader& header, std::uint64_t maxPixels);

} // namespace image_decode
