#include <cstring>

#include "platform/image_decode/claimed_sizes.h"
#include "platform/image_decode/file_fields.h"

namespace image_decode {
namespace {

std::uint64_t CeilDiv(std::uint64_t a, std::uint64_t b) {
    return (a + b - 1) / b;
}

// A code stream: its start marker, then the image and tile size marker (SIZ): the
// reference grid, the image's offset in it, the tiles, then each component's depth and
// subsampling. The reader decodes the first component's size, at 8 bits a pixel or more.
std::vector<ClaimedSize> CodeStreamSizes(std::FILE* file) {
    unsigned char siz[42];
    if (!ReadBytes(file, siz) || BigEndian16(siz) != 0xff4f || BigEndian16(siz + 2) != 0xff51 ||
        BigEndian16(siz + 40) == 0) {
        return {};
    }
    unsigned char component[3];
    if (!ReadBytes(file, component) || component[1] == 0 || component[2] == 0) {
        return {};
    }
    const std::uint64_t right = BigEndian32(siz + 8);
    const std::uint64_t bottom = BigEndian32(siz + 12);
    const std::uint64_t left = BigEndian32(siz + 16);
    const std::uint64_t top = BigEndian32(siz + 20);
    if (right <= left || bottom <= top) {
        return {};
    }
    const std::uint64_t dx = component[1];
    const std::uint64_t dy = component[2];
    return {{CeilDiv(right, dx) - CeilDiv(left, dx), CeilDiv(bottom, dy) - CeilDiv(top, dy), 8}};
}

} // namespace

// A bare code stream, or a JP2 file: boxes of a length (0: to the end of the file; 1: a
// 64-bit length follows) and a type, the code stream in the "jp2c" box.
std::vector<ClaimedSize> Jpeg2000Sizes(std::FILE* file) {
    for (unsigned char box[8]; ReadBytes(file, box);) {
        if (BigEndian16(box) == 0xff4f) {
            return std::fseek(file, -8, SEEK_CUR) == 0 ? CodeStreamSizes(file)
                                                       : std::vector<ClaimedSize>{};
        }
        if (std::memcmp(box + 4, "jp2c", 4) == 0) {
            unsigned char wide[8];
            return BigEndian32(box) != 1 || ReadBytes(file, wide) ? CodeStreamSizes(file)
                                                                  : std::vector<ClaimedSize>{};
        }
        std::uint64_t length = BigEndian32(box);
        std::uint64_t header = 8;
        if (length == 1) {
            unsigned char wide[8];
            if (!ReadBytes(file, wide)) {
                break;
            }
            length = std::uint64_t{BigEndian32(wide)} << 32 | BigEndian32(wide + 4);
            header = 16;
        }
        if (length < header || length - header > INT32_MAX ||
            std::fseek(file, static_cast<long>(length - header), SEEK_CUR) != 0) {
            break; // a box to the end of the file, a broken length, or a cut file
        }
    }
    return {};
}

} // namespace image_decode
