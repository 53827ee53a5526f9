#include "platform/image_decode/claimed_sizes.h"

#include "platform/image_decode/file_fields.h"

namespace image_decode {
namespace {

// SGI: a 2-byte magic number, then the sizes; a one-dimensional picture has one row.
std::vector<ClaimedSize> SgiSizes(std::FILE* file) {
    unsigned char header[10];
    if (!ReadBytes(file, header) || BigEndian16(header) != 474) {
        return {};
    }
    const std::uint16_t dimensions = BigEndian16(header + 4);
    return {{BigEndian16(header + 6), dimensions == 1 ? 1u : BigEndian16(header + 8), 8}};
}

// DirectDraw surface: "DDS ", the header's size and flags, then height and width.
std::vector<ClaimedSize> DdsSizes(std::FILE* file) {
    unsigned char header[20];
    if (!ReadBytes(file, header) || header[0] != 'D' || header[1] != 'D' || header[2] != 'S' ||
        header[3] != ' ') {
        return {};
    }
    return {{LittleEndian32(header + 16), LittleEndian32(header + 12), 8}};
}

// A wireless bitmap number: 7 bits a byte, most significant first; false beyond 32 bits.
bool ReadMultiByte(std::FILE* file, std::uint64_t& value) {
    value = 0;
    for (int i = 0; i < 5; ++i) {
        const int c = std::getc(file);
        if (c == EOF) {
            return false;
        }
        value = value << 7 | static_cast<unsigned>(c & 0x7f);
        if ((c & 0x80) == 0) {
            return value <= UINT32_MAX;
        }
    }
    return false;
}

// Wireless bitmap: type 0 (the only one read), a plain header byte, width, height.
std::vector<ClaimedSize> WbmpSizes(std::FILE* file) {
    std::uint64_t type = 0;
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    const int fixedHeader = ReadMultiByte(file, type) && type == 0 ? std::getc(file) : EOF;
    if (fixedHeader == EOF || (fixedHeader & 0x80) != 0 || !ReadMultiByte(file, width) ||
        !ReadMultiByte(file, height)) {
        return {};
    }
    return {{width, height, 1}};
}

} // namespace

std::vector<ClaimedSize> ClaimedSizes(FREE_IMAGE_FORMAT fif, std::FILE* file) {
    if (file == nullptr || std::fseek(file, 0, SEEK_SET) != 0) {
        return {};
    }
    switch (fif) {
    case FIF_GIF:
        return GifSizes(file);
    case FIF_MNG:
        return MngSizes(file);
    case FIF_IFF:
        return IffSizes(file);
    case FIF_EXR:
        return OpenExrSizes(file);
    case FIF_J2K:
    case FIF_JP2:
        return Jpeg2000Sizes(file);
    case FIF_SGI:
        return SgiSizes(file);
    case FIF_DDS:
        return DdsSizes(file);
    case FIF_WBMP:
        return WbmpSizes(file);
    case FIF_PICT:
        return PictSizes(file);
    default:
        return {};
    }
}

} // namespace image_decode
