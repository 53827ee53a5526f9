#include <cstring>

#include "platform/image_decode/file_fields.h"
#include "platform/image_decode/format_checks.h"

namespace image_decode {

bool IsSoundIcon(std::FILE* file) {
    unsigned char directory[6];
    unsigned char entry[16];
    if (!ReadBytes(file, directory) || LittleEndian16(directory + 4) == 0 ||
        !ReadBytes(file, entry)) {
        return true; // nothing to check; the reader fails on it
    }
    // The first icon is the one read.
    const std::uint32_t offset = LittleEndian32(entry + 12);
    unsigned char bitmap[20];
    if (std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0 || !ReadBytes(file, bitmap)) {
        return true;
    }
    static const unsigned char kPngSignature[] = {0x89, 'P', 'N', 'G'};
    if (std::memcmp(bitmap, kPngSignature, sizeof kPngSignature) == 0) {
        return true; // a compressed icon, read as such
    }
    // An icon's bitmap is stored uncompressed; the reader would take any other kind of data
    // as plain pixels.
    constexpr std::uint32_t kUncompressed = 0;
    constexpr std::uint32_t kBitFields = 3;
    const std::uint32_t compression = LittleEndian32(bitmap + 16);
    return LittleEndian32(bitmap) < 40 || compression == kUncompressed || compression == kBitFields;
}

} // namespace image_decode
