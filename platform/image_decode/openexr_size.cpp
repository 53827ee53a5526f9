#include <cstring>
#include <string>

#include "platform/image_decode/claimed_sizes.h"
#include "platform/image_decode/file_fields.h"

namespace image_decode {
namespace {

// A name in the header, up to its closing zero byte; false when longer than the format
// allows (255 characters).
bool ReadName(std::FILE* file, std::string& name) {
    name.clear();
    for (int c = std::getc(file); c != EOF; c = std::getc(file)) {
        if (c == 0) {
            return true;
        }
        if (name.size() == 255) {
            return false;
        }
        name.push_back(static_cast<char>(c));
    }
    return false;
}

std::int64_t Signed32(const unsigned char* bytes) {
    return static_cast<std::int32_t>(LittleEndian32(bytes));
}

} // namespace

// OpenEXR: the magic number and version, then attributes (name, type, size, value) up to
// an empty name. The reader decodes the data window into floats, 32 bits or more a pixel.
std::vector<ClaimedSize> OpenExrSizes(std::FILE* file) {
    static const unsigned char kMagic[] = {0x76, 0x2f, 0x31, 0x01};
    unsigned char start[8];
    if (!ReadBytes(file, start) || std::memcmp(start, kMagic, sizeof kMagic) != 0) {
        return {};
    }
    std::string name;
    std::string type;
    unsigned char size[4];
    while (ReadName(file, name) && !name.empty() && ReadName(file, type) && ReadBytes(file, size)) {
        const std::uint32_t bytes = LittleEndian32(size);
        if (name == "dataWindow" && type == "box2i" && bytes == 16) {
            unsigned char box[16];
            if (!ReadBytes(file, box)) {
                break;
            }
            const std::int64_t width = Signed32(box + 8) - Signed32(box) + 1;
            const std::int64_t height = Signed32(box + 12) - Signed32(box + 4) + 1;
            if (width <= 0 || height <= 0) {
                break;
            }
            return {{static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height), 32}};
        }
        if (bytes > INT32_MAX || std::fseek(file, static_cast<long>(bytes), SEEK_CUR) != 0) {
            break;
        }
    }
    return {};
}

} // namespace image_decode
