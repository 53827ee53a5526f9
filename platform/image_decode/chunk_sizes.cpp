// The sizes in the chunks of MNG and IFF files.
#include <cstring>

#include "platform/image_decode/claimed_sizes.h"
#include "platform/image_decode/file_fields.h"

namespace image_decode {

// MNG: the signature, then chunks of a length, a type, the data and a checksum. The frame
// is a canvas; each embedded PNG (IHDR) or JNG (JHDR) picture is decoded at its own size.
std::vector<ClaimedSize> MngSizes(std::FILE* file) {
    static const unsigned char kSignature[] = {0x8a, 'M', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    unsigned char signature[8];
    if (!ReadBytes(file, signature) || std::memcmp(signature, kSignature, sizeof signature) != 0) {
        return {};
    }
    std::vector<ClaimedSize> sizes;
    for (unsigned char chunk[16]; ReadBytes(file, chunk);) {
        const std::uint32_t length = BigEndian32(chunk);
        const bool frame = std::memcmp(chunk + 4, "MHDR", 4) == 0;
        const bool picture =
            std::memcmp(chunk + 4, "IHDR", 4) == 0 || std::memcmp(chunk + 4, "JHDR", 4) == 0;
        if ((frame || picture) && length >= 8) {
            sizes.push_back({BigEndian32(chunk + 8), BigEndian32(chunk + 12), frame ? 0u : 1u});
        }
        // Past the rest of the data (8 of its bytes were read already) and the checksum.
        const long skip = static_cast<long>(length) - 8 + 4;
        if (length > INT32_MAX || std::memcmp(chunk + 4, "MEND", 4) == 0 ||
            std::fseek(file, skip, SEEK_CUR) != 0) {
            break;
        }
    }
    return sizes;
}

// IFF: a FORM of chunks, each a type, a length and the data padded to an even length;
// the bitmap header (BMHD) starts with the width and height.
std::vector<ClaimedSize> IffSizes(std::FILE* file) {
    unsigned char form[12];
    if (!ReadBytes(file, form) || std::memcmp(form, "FORM", 4) != 0) {
        return {};
    }
    for (unsigned char chunk[8]; ReadBytes(file, chunk);) {
        const std::uint32_t length = BigEndian32(chunk + 4);
        if (std::memcmp(chunk, "BMHD", 4) == 0) {
            unsigned char size[4];
            if (length < 4 || !ReadBytes(file, size)) {
                break;
            }
            return {{BigEndian16(size), BigEndian16(size + 2), 1}};
        }
        if (length > INT32_MAX || std::fseek(file, length + (length & 1u), SEEK_CUR) != 0) {
            break;
        }
    }
    return {};
}

} // namespace image_decode
